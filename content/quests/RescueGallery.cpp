/*
 * Sets up a still scene for looking at rescue civilians; the scene manager gets the function that
 * builds it. One civilian hangs on the hero's carry point, and three more are spaced along X in
 * different poses. No interaction system drives the carrying here, so a small component on the
 * hero rewrites the carried civilian's placement, animation and rig weight on each update.
 */
#include "content/quests/RescueGallery.h"

#include "content/characters/CharacterBuilder.h"
#include "content/characters/CharacterGallery.h"
#include "content/hero/HeroAssets.h"
#include "content/hero/HeroInteraction.h"
#include "content/quests/Rescue.h"
#include "quests/Civilian.h"

#include "platform/animation/Animator.h"
#include "platform/animation/Rig.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"

namespace content
{
using namespace platform;

namespace
{
constexpr float kSpacing = 2.4f;

// Keeps a civilian over the hero's shoulder as the interaction system would, without one.
class HeldOnShoulder : public Component
{
public:
    Ref<game::Civilian> civilian;

    void Update() override
    {
        game::Civilian* c = civilian.Get();
        if (!c) return;
        c->transform().SetLocalPosition(c->pickedLocalPosition);
        c->transform().SetLocalRotation(math::Euler(c->pickedLocalRotation));
        // Starts the carry animation only when layer 0 is not yet in it, not anew on every update.
        if (Animator* a = c->animator.Get(); a && !a->GetCurrentAnimatorStateInfo(0).IsName(c->carryAnimation))
            a->CrossFadeInFixedTime(c->carryAnimation, 0);
        if (Rig* rig = c->carryRig.Get()) rig->SetWeight(1);
    }
};

void BuildGallery()
{
    characters::BuildGalleryStage({0.6f, 2.6f, -7.0f}, {0.8f, 0.8f, 0});

    GameObject& people = GameObject::Create("People");
    Animator& hero = characters::BuildCharacter(characters::HeroLook(), hero::HeroAnimatorController());
    hero.transform().SetPosition({-kSpacing, 0, 0});
    hero.transform().SetRotation(math::Euler(0, 120, 0));
    Transform& shoulder = hero::AddCarryPoint(hero);
    game::Civilian& carried = BuildCivilian(1, shoulder, Vector3(0), 0);
    carried.defaultAnimation.clear();
    hero.gameObject().AddComponent<HeldOnShoulder>().civilian = carried;

    const char* poses[] = {"Injured", "Fallen", "ThankU"};
    for (int i = 0; i < 3; ++i)
    {
        // Steps of kSpacing from the origin put the three at x = 0, 2.4 and 4.8; the hero stands
        // one step the other way, at -2.4.
        game::Civilian& c = BuildCivilian(i, people.transform(), {kSpacing * static_cast<float>(i), 0, 0}, 200);
        c.defaultAnimation = {poses[i]};
    }
}
} // namespace

void RegisterRescueGallery(int buildIndex) { SceneManager::Register("rescue-gallery", buildIndex, BuildGallery); }
} // namespace content
