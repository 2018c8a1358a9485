/*
 * Lets the hero hover over, use and carry things. It adds the interaction component, joins it to
 * the HUD's texts and button through shared variables, and hangs a carry point from his chest.
 * Each variable is a function-local static, so both sides of a link get the same object whichever
 * asks first. A carry point can also be put on a character without the interaction component, but
 * it publishes in the same single variable.
 */
#include "content/hero/HeroInteraction.h"

#include "content/audio/Sounds.h"
#include "core/AudioClipsList.h"
#include "core/TransformVarSet.h"
#include "player/CharacterAnimation.h"
#include "player/PlayerInteractSystem.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/LayerMask.h"
#include "platform/runtime/GameObject.h"

namespace content::hero
{
using namespace platform;

namespace
{
// --- Tunables ---
/// Reach of the hover search around the hero's feet. [Units: m]
constexpr float kInteractionRange = 2.5f;
/// The carry point: on top of the right shoulder. [Units: m, from the chest bone]
constexpr Vector3 kCarryPoint{0.16f, 0.3f, 0};

std::shared_ptr<game::TransformVar> MakeVariable() { return std::make_shared<game::TransformVar>(); }
} // namespace

std::shared_ptr<game::TransformVar> InteractTextVariable()
{
    static const auto v = MakeVariable();
    return v;
}

std::shared_ptr<game::TransformVar> MessageTextVariable()
{
    static const auto v = MakeVariable();
    return v;
}

std::shared_ptr<game::TransformVar> ActionButtonVariable()
{
    static const auto v = MakeVariable();
    return v;
}

std::shared_ptr<game::TransformVar> CarryPointVariable()
{
    static const auto v = MakeVariable();
    return v;
}

void AddHeroInteraction(Animator& hero)
{
    GameObject& object = hero.gameObject();
    auto& interaction = object.AddComponent<game::PlayerInteractSystem>();
    interaction.interactionRange = kInteractionRange;
    // The mask holds one bit per layer, so the layer number is shifted into place: a layer 3 would
    // give 8, while the bare number 3 would mean layers 0 and 1.
    interaction.interactionMask = 1 << game::PhysicsLayers::Interactable;
    interaction.interactText = InteractTextVariable();
    interaction.msgText = MessageTextVariable();
    interaction.actionButton = ActionButtonVariable();
    interaction.pickupSounds = std::make_shared<game::AudioClipsList>();
    interaction.pickupSounds->Data = sounds::Family("pickup");

    AddCarryPoint(hero);
}

Transform& AddCarryPoint(Animator& character)
{
    // The skeleton is bound when the character wakes; the chest is needed before that.
    character.Rebind();
    Transform* chest = character.GetBoneTransform(HumanBodyBones::Chest);
    // With no chest bone the point hangs from the character's root instead, so the caller still
    // gets a valid transform, though the offset is then measured from the root.
    GameObject& carry = GameObject::Create("CarryPoint", chest ? *chest : character.transform());
    carry.transform().SetLocalPosition(kCarryPoint);
    auto& publisher = carry.AddComponent<game::TransformVarSet>();
    publisher.Reference = carry.transform();
    publisher.Hook = CarryPointVariable();
    return carry.transform();
}
} // namespace content::hero
