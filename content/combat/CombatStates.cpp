#include "content/combat/CombatStates.h"

#include "combat/Attack.h"
#include "combat/Damage.h"
#include "combat/MultipleAttack.h"
#include "player/CharacterAnimation.h"

#include "platform/animation/AnimatorController.h"

#include <tuple>

namespace content::combat
{
using namespace platform;
namespace Param = game::CharacterAnimation::Param;
namespace State = game::CharacterAnimation::State;

namespace
{
// --- Tunables ---
/// A landed blow freezes both fighters this long: it reads as impact. [Units: s]
constexpr float kLightPause = 0.12f;
constexpr float kHeavyPause = 0.18f;
constexpr float kLightShake = 1.5f;
constexpr float kHeavyShake = 3.5f;
/// A victim stays untouchable for the strike's window and the pause, plus this. [Units: s]
constexpr float kRecoveryMargin = 0.05f;
/// Attacks and reactions blend back into the idle state over this. [Units: s]
constexpr float kBackToIdle = 0.15f;
/// Freeze turning over most of an attack, so auto-look keeps the aim.
constexpr game::MinMax kAttackFreeze{0.05f, 0.9f};

constexpr const char* kDeathBack = "Death";
constexpr const char* kDeathForward = "Death1";

game::MinMax Window(const characters::StrikeTiming& hit, float length) { return {hit.from / length, hit.to / length}; }

void AddBool(AnimatorController& c, std::string_view name)
{
    if (c.ParameterIndex(name) < 0) c.AddBool(std::string(name));
}

AnimatorState& Reaction(AnimatorControllerLayer& layer, std::string_view name, std::shared_ptr<AnimationClip> clip,
                        game::MinMax damageWindow, const std::string& idle)
{
    AnimatorState& state = layer.AddState(std::string(name), std::move(clip));
    auto& damage = state.AddBehaviour<game::Damage>();
    damage.DamageRange = damageWindow;
    // The clips carry the stumble as root motion; the body gets no extra push.
    state.AddTransition(idle).ExitTime(1).FixedDuration(kBackToIdle);
    return state;
}
} // namespace

game::HitData LightBlow(float damage)
{
    game::HitData h;
    h.Damage = damage;
    h.DeathStateID = 1;
    h.CameraShakeImpact = kLightShake;
    h.DamageAnimation = {std::string(State::Damage)};
    h.HitPause = kLightPause;
    h.HitPauseSpeed = 0;
    return h;
}

game::HitData HeavyBlow(float damage)
{
    game::HitData h = LightBlow(damage);
    h.DeathStateID = 0;
    h.CameraShakeImpact = kHeavyShake;
    h.DamageAnimation = {std::string(State::KnockBack), std::string(State::KnockBack1)};
    h.HitPause = kHeavyPause;
    return h;
}

void AddCombatParameters(AnimatorController& c)
{
    for (std::string_view b : {Param::AttackMode, Param::IsAttacking, Param::Guard, Param::DamageReceiving,
                               Param::FreezeRotation, Param::Death})
        AddBool(c, b);
    if (c.ParameterIndex(Param::DeathStateID) < 0) c.AddInt(std::string(Param::DeathStateID));
}

game::Attack& AddAttackState(AnimatorControllerLayer& layer, const std::string& name, const characters::Strike& strike,
                             const game::HitData& hit, const std::string& idle)
{
    const float length = strike.clip->Length();
    AnimatorState& state = layer.AddState(name, strike.clip);
    auto& attack = state.AddBehaviour<game::Attack>();
    attack.AttackRange = Window(strike.hits.front(), length);
    attack.FreezeRotationRange = kAttackFreeze;
    // A press once the blow has landed chains the next one.
    attack.NextAttackTime = attack.AttackRange.max;
    attack.hitData = hit;
    attack.hitData.overrideRecoverTime = true;
    attack.hitData.RecoveTimeOverride = strike.hits.front().to - strike.hits.front().from + kRecoveryMargin;
    state.AddTransition(idle).ExitTime(1).FixedDuration(kBackToIdle);
    return attack;
}

game::MultipleAttack& AddMultipleAttackState(AnimatorControllerLayer& layer, const std::string& name,
                                             const characters::Strike& strike,
                                             const std::vector<game::HitData>& hits, const std::string& idle)
{
    const float length = strike.clip->Length();
    AnimatorState& state = layer.AddState(name, strike.clip);
    auto& flurry = state.AddBehaviour<game::MultipleAttack>();
    for (size_t i = 0; i < strike.hits.size(); ++i)
    {
        game::AttackData window;
        window.AttackRange = Window(strike.hits[i], length);
        window.hitData = hits.at(i);
        // The window's own length is added by the state; this covers the pause and a margin.
        window.hitData.RecoverTime = window.hitData.HitPause + kRecoveryMargin;
        window.AttackForce = false;
        flurry.m_AttackData.push_back(window);
    }
    state.AddTransition(idle).ExitTime(1).FixedDuration(kBackToIdle);
    return flurry;
}

void AddReactionStates(AnimatorControllerLayer& layer, const std::string& idle)
{
    const characters::CombatClips& clips = characters::CombatMovementClips();
    AnimatorState& guard = layer.AddState("Guard", clips.guard);
    layer.States()[static_cast<size_t>(layer.StateIndex(idle))]
        .AddTransition("Guard")
        .When(std::string(Param::Guard))
        .FixedDuration(0.12f);
    guard.AddTransition(idle).When(std::string(Param::Guard), AnimatorConditionMode::IfNot).FixedDuration(0.2f);
    layer.AddState(std::string(State::GuardHit), clips.guardHit).AddTransition(idle).ExitTime(1).FixedDuration(0.1f);

    // Receiving damage ends a little before the stumble does, so a fighter can answer back.
    Reaction(layer, State::Damage, clips.damage, {0, 0.8f}, idle);
    Reaction(layer, State::KnockBack, clips.knockBack, {0, 0.85f}, idle);
    Reaction(layer, State::KnockBack1, clips.knockBack1, {0, 0.85f}, idle);

    for (auto [name, clip, id] : {std::tuple{kDeathBack, clips.deathBack, 0}, std::tuple{kDeathForward, clips.deathForward, 1}})
    {
        layer.AddState(name, clip).tag = game::CharacterAnimation::DeadTag;
        layer.AddAnyStateTransition(name)
            .When(std::string(Param::Death))
            .When(std::string(Param::DeathStateID), AnimatorConditionMode::Equals, static_cast<float>(id))
            .FixedDuration(0.1f);
    }
}
} // namespace content::combat
