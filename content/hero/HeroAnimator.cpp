#include "content/hero/HeroAssets.h"

#include "content/characters/ActionClips.h"
#include "content/characters/FlyClips.h"
#include "content/characters/GroundClips.h"
#include "content/hero/HeroCombat.h"
#include "player/CharacterAnimation.h"
#include "player/HeroSounds.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace content::hero
{
using namespace platform;
namespace Param = game::CharacterAnimation::Param;
namespace State = game::CharacterAnimation::State;

namespace
{
/// Sets a bool parameter when its state starts.
struct SetBoolOnEnter : StateMachineBehaviour
{
    std::string parameter;
    bool value = true;
    void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { a.SetBool(parameter, value); }
};

/// Holds a bool from the state's start until `until` of its normalised time (or its end).
struct BoolWindow : StateMachineBehaviour
{
    std::string parameter;
    float until = 1;
    void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { a.SetBool(parameter, true); }
    void OnStateUpdate(Animator& a, const AnimatorStateInfo& s, int) override
    {
        if (s.normalizedTime >= until) a.SetBool(parameter, false);
    }
    void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override { a.SetBool(parameter, false); }
};

/// Carries the hero out of the way during a dodge: fast at first, easing out. Flight sets the
/// velocity itself, so the break is a move of the transform.
struct DodgeShift : StateMachineBehaviour
{
    Vector3 direction{0};
    void OnStateUpdate(Animator& a, const AnimatorStateInfo& s, int) override
    {
        const float ease = std::max(0.0f, 1 - s.normalizedTime);
        a.transform().Translate(direction * kDodgeSpeed * ease * Time::DeltaTime());
    }
    // Peak sideways speed: about four metres over the clip. [Units: m/s]
    static constexpr float kDodgeSpeed = 20;
};

constexpr const char* kLocomotion = "Locomotion";
constexpr const char* kFall = "Fall";
constexpr const char* kFlyLocomotion = "FlyLocomotion";
constexpr const char* kFastMove = "FastMove";
// A walk off a ledge turns into a fall once the body sinks this fast. [Units: m/s]
constexpr float kFallSpeed = -1.5f;
// When the hero's sounds play within his jump and landing clips. [Units: s]
constexpr float kPushOffAt = 0.05f;
constexpr float kRushAt = 0.18f;
constexpr float kTouchDownAt = 0.02f;

// The hero's own copy of a shared clip, with his sound events on it.
std::shared_ptr<AnimationClip> WithSounds(const AnimationClip& clip,
                                          std::initializer_list<std::pair<float, const char*>> events)
{
    auto own = std::make_shared<AnimationClip>(clip);
    for (const auto& [at, sound] : events) own->AddEvent(at, std::string(game::HeroSounds::kEvent), sound);
    return own;
}

// The brake of a boost stop and the landing's hold. [Units: normalised time]
constexpr float kBoostStopHold = 0.4f;
constexpr float kLandingHold = 0.75f;

BoolWindow& Window(AnimatorState& state, std::string_view parameter, float until = 1)
{
    BoolWindow& w = state.AddBehaviour<BoolWindow>();
    w.parameter = parameter;
    w.until = until;
    return w;
}

// Flight: the hover-and-fly tree, boost start, loop and stop, the four dodges, the super-hero
// landing and the ground slam. `ground` states take off into flight.
void AddFlight(AnimatorControllerLayer& base, std::initializer_list<AnimatorState*> ground)
{
    const characters::FlyClips& clips = characters::FlightClips();
    const std::string flying(Param::IsFlying);

    auto& fly = base.AddState(kFlyLocomotion, characters::FlightTree());
    // Taking off mid-jump: flight has no landing to clear it.
    auto& clearJump = fly.AddBehaviour<SetBoolOnEnter>();
    clearJump.parameter = Param::Jumping;
    clearJump.value = false;
    fly.AddTransition(kFall).When(flying, AnimatorConditionMode::IfNot).FixedDuration(0.2f);
    for (AnimatorState* s : ground) s->AddTransition(kFlyLocomotion).When(flying).FixedDuration(0.25f);

    auto& start = base.AddState(std::string(State::FastMoveStart), clips.boostStart);
    Window(start, Param::BoostStart);
    start.AddTransition(kFastMove).ExitTime(0.95f).FixedDuration(0.05f);
    auto& boost = base.AddState(kFastMove, clips.boost);
    boost.AddTransition(kFall).When(flying, AnimatorConditionMode::IfNot).FixedDuration(0.2f);
    auto& stop = base.AddState(std::string(State::FastMoveStop), clips.boostStop);
    Window(stop, Param::StopMove, kBoostStopHold);
    stop.AddTransition(kFlyLocomotion).ExitTime(0.9f).FixedDuration(0.1f);

    const std::pair<std::string_view, Vector3> dodges[] = {{State::DodgeRight, {1, 0, 0}},
                                                           {State::DodgeLeft, {-1, 0, 0}},
                                                           {State::DodgeUp, {0, 1, 0}},
                                                           {State::DodgeDown, {0, -1, 0}}};
    const std::shared_ptr<AnimationClip> dodgeClips[] = {clips.dodgeRight, clips.dodgeLeft, clips.dodgeUp,
                                                         clips.dodgeDown};
    for (size_t i = 0; i < 4; ++i)
    {
        auto& dodge = base.AddState(std::string(dodges[i].first), dodgeClips[i]);
        dodge.AddBehaviour<DodgeShift>().direction = dodges[i].second;
        dodge.AddTransition(kFastMove).ExitTime(0.9f).FixedDuration(0.1f);
    }

    auto& landing = base.AddState(std::string(State::SuperHeroLanding), clips.superHeroLanding);
    Window(landing, Param::SuperHeroLanding);
    Window(landing, Param::StopMove, kLandingHold);
    auto& notJumping = landing.AddBehaviour<SetBoolOnEnter>();
    notJumping.parameter = Param::Jumping;
    notJumping.value = false;
    landing.AddTransition(kLocomotion).ExitTime(0.95f).FixedDuration(0.2f);

    auto& slam = base.AddState(std::string(kGroundSlam), clips.slam);
    Window(slam, Param::StopMove, 0.9f);
    slam.AddTransition(kLocomotion).ExitTime(0.95f).FixedDuration(0.2f);
}

std::shared_ptr<AnimatorController> Build()
{
    const characters::GroundClips& clips = characters::GroundMovementClips();
    auto c = std::make_shared<AnimatorController>("HeroGround");
    for (std::string_view f : {Param::Forward, Param::Turn, Param::FlyUp, Param::JumpHeight, Param::JumpForward})
        c->AddFloat(std::string(f));
    c->AddBool(std::string(Param::OnGround), true);
    for (std::string_view b : {Param::IsFlying, Param::Jumping, Param::Interacting, Param::FreezeRotation,
                               Param::BoostStart, Param::StopMove, Param::AttackMode, Param::DamageReceiving,
                               Param::SuperHeroLanding, Param::Reaction, Param::Ability})
        c->AddBool(std::string(b));

    auto& base = c->AddLayer("Base Layer");
    auto& locomotion = base.AddState(kLocomotion, characters::GroundLocomotionTree());
    locomotion.AddTransition(kFall)
        .When(std::string(Param::OnGround), AnimatorConditionMode::IfNot)
        .When(std::string(Param::JumpHeight), AnimatorConditionMode::Less, kFallSpeed)
        .FixedDuration(0.25f);

    // "Jumping" runs from take-off until the landing state has started.
    auto& jump = base.AddState(std::string(State::Jump),
                               WithSounds(*clips.jump, {{kPushOffAt, "jump"}, {kRushAt, "whoosh"}}));
    jump.AddBehaviour<SetBoolOnEnter>().parameter = Param::Jumping;
    jump.AddTransition(kFall).ExitTime(0.85f).FixedDuration(0.2f);

    auto& fall = base.AddState(kFall, clips.fall);
    // Falls that did not start with a jump land by themselves; after a jump locomotion asks.
    fall.AddTransition(std::string(State::Land)).When(std::string(Param::OnGround)).FixedDuration(0.1f);

    auto& land = base.AddState(std::string(State::Land), WithSounds(*clips.land, {{kTouchDownAt, "land"}}));
    auto& cleared = land.AddBehaviour<SetBoolOnEnter>();
    cleared.parameter = Param::Jumping;
    cleared.value = false;
    land.AddTransition(kLocomotion).ExitTime(0.55f).FixedDuration(0.25f);

    AddFlight(base, {&locomotion, &jump, &fall, &land});

    // Scripted moments, entered by name: the quest's opening pose and the fire blast, whose push
    // raises the event that puts the fire out.
    const characters::HeroActionClips& actions = characters::HeroActions();
    base.AddState(std::string(State::Intro), actions.intro).AddTransition(kLocomotion).ExitTime(0.95f).FixedDuration(0.2f);
    base.AddState(std::string(State::FireBlastLoop), actions.fireBlastLoop);
    base.AddState(std::string(State::FireBlast), actions.fireBlast)
        .AddTransition(kLocomotion)
        .ExitTime(0.95f)
        .FixedDuration(0.2f);
    AddHeroCombatStates(*c, kLocomotion, kFlyLocomotion);
    return c;
}
} // namespace

std::shared_ptr<AnimatorController> HeroAnimatorController()
{
    static const std::shared_ptr<AnimatorController> controller = Build();
    return controller;
}
} // namespace content::hero
