#include "content/hero/HeroAssets.h"

#include "content/characters/GroundClips.h"
#include "player/CharacterAnimation.h"
#include "player/HeroSounds.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"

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

constexpr const char* kLocomotion = "Locomotion";
constexpr const char* kFall = "Fall";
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

std::shared_ptr<AnimatorController> Build()
{
    const characters::GroundClips& clips = characters::GroundMovementClips();
    auto c = std::make_shared<AnimatorController>("HeroGround");
    for (std::string_view f : {Param::Forward, Param::Turn, Param::FlyUp, Param::JumpHeight, Param::JumpForward})
        c->AddFloat(std::string(f));
    c->AddBool(std::string(Param::OnGround), true);
    for (std::string_view b : {Param::IsFlying, Param::Jumping, Param::Interacting, Param::FreezeRotation,
                               Param::BoostStart, Param::StopMove, Param::AttackMode, Param::DamageReceiving,
                               Param::SuperHeroLanding, Param::Reaction})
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
    return c;
}
} // namespace

std::shared_ptr<AnimatorController> HeroAnimatorController()
{
    static const std::shared_ptr<AnimatorController> controller = Build();
    return controller;
}
} // namespace content::hero
