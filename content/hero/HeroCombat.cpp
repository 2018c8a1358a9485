/*
 * Gives the hero his close combat in two halves: attack and reaction states for his animator
 * controller, and the fighting components for his body. The attacks are chained by state name,
 * each naming its follow-up, so pressing on runs through the ground combo and round to its start.
 * The two halves are separate calls because one works on a controller and the other on a hero
 * object.
 */
#include "content/hero/HeroCombat.h"

#include "combat/Attack.h"
#include "combat/MultipleAttack.h"
#include "combat/PlayerCombatMechanics.h"
#include "combat/PlayerHealth.h"
#include "content/combat/CombatStates.h"
#include "content/combat/FighterRig.h"
#include "content/hero/HeroAssets.h"
#include "player/CharacterAnimation.h"

#include "platform/animation/AnimatorController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"

namespace content::hero
{
using namespace platform;
namespace State = game::CharacterAnimation::State;

namespace
{
// --- Tunables ---
constexpr float kMaxHealth = 100;
// Damage of the combo's blows and of the finisher's three. A dummy takes the whole combo.
constexpr float kJab = 8, kHook = 10, kHammer = 14;
// The flurry deals 6 + 6 + 16 = 28 if all three blows land, which brings the whole combo to 8 + 10
// + 14 + 28 = 60.
constexpr float kFlurryLight = 6, kFlurryHeavy = 16;
constexpr float kAirPunch = 12;
constexpr const char* kAttack2 = "Attack2";
constexpr const char* kAttack3 = "Attack3";
constexpr const char* kFinisher = "Finisher";
} // namespace

void AddHeroCombatStates(AnimatorController& controller, const char* idle, const char* flyIdle)
{
    // The controller must already have a layer, since all the states go into its first one.
    const characters::CombatClips& clips = characters::CombatMovementClips();
    combat::AddCombatParameters(controller);
    AnimatorControllerLayer& base = controller.Layers().front();

    combat::AddAttackState(base, std::string(State::Attack1), clips.jab, combat::LightBlow(kJab), idle).NextAttack =
        kAttack2;
    combat::AddAttackState(base, kAttack2, clips.hook, combat::LightBlow(kHook), idle).NextAttack = kAttack3;
    combat::AddAttackState(base, kAttack3, clips.hammer, combat::HeavyBlow(kHammer), idle).NextAttack = kFinisher;
    // Pressing on after the finisher starts the combo over.
    combat::AddMultipleAttackState(
        base, kFinisher, clips.flurry,
        {combat::LightBlow(kFlurryLight), combat::LightBlow(kFlurryLight), combat::HeavyBlow(kFlurryHeavy)}, idle)
        .NextLightAttack = std::string(State::Attack1);
    // No follow-up is set, so the air punch stands alone and leads back to flight, not to the
    // ground idle.
    combat::AddAttackState(base, std::string(State::Attack1A), clips.airPunch, combat::HeavyBlow(kAirPunch), flyIdle);
    combat::AddReactionStates(base, idle);
}

void AddHeroCombat(GameObject& hero)
{
    auto& fighter = hero.AddComponent<game::PlayerCombatMechanics>();
    auto& health = hero.AddComponent<game::PlayerHealth>();
    health.MaxHealth = kMaxHealth;
    health.m_HealthSlider = HealthSliderVariable();
    combat::RigFighter(hero, fighter, health, combat::PlayerBodyLayer(), combat::EnemyBodyLayer());
    // Without his capsule the body would sink through the street: he stays where he fell.
    const Ref<Rigidbody> body = hero.GetComponent<Rigidbody>();
    // The Rigidbody was looked up once, above, so it has to be on the hero before this call. The
    // handle is tested again at death; if the body has gone by then, nothing happens.
    health.OnDead.AddListener(&hero, [body] {
        if (Rigidbody* b = body.Get()) b->SetIsKinematic(true);
    });
}
} // namespace content::hero
