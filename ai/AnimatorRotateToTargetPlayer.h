#pragma once
#include "platform/animation/AnimationCurve.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/runtime/Object.h"

namespace platform
{
class Transform;
}

namespace game
{
class PlayerCombatMechanics;

/// On a hero's animation state: turns the hero toward DetectEnemy (yaw only), when one is set,
/// at a rate shaped over the state's normalised time.
class AnimatorRotateToTargetPlayer : public platform::StateMachineBehaviour
{
public:
    // --- Editor values ---
    float RotationSpeed = 5;
    platform::AnimationCurve Curve;

    // --- Run-time state ---
    platform::Ref<PlayerCombatMechanics> controller;
    /// The enemy to face; nothing sets it by itself.
    platform::Ref<platform::Transform> DetectEnemy;

    void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& info,
                      int layer) override;
    void OnStateMove(platform::Animator& animator, const platform::AnimatorStateInfo& info,
                     int layer) override;
};
} // namespace game
