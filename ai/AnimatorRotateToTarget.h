#pragma once
#include "platform/animation/AnimationCurve.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Object.h"

namespace platform
{
class Transform;
}

namespace game
{
class AIController;

/// On an enemy's animation state: turns the enemy toward the hero (yaw only) while the state
/// runs, at a rate shaped over the state's normalised time.
class AnimatorRotateToTarget : public platform::StateMachineBehaviour
{
public:
    // --- Editor values ---
    float RotationSpeed = 5;
    /// Rate factor over the state's normalised time.
    platform::AnimationCurve Curve;

    // --- Run-time state ---
    platform::Ref<AIController> controller;

    void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& info,
                      int layer) override;
    void OnStateMove(platform::Animator& animator, const platform::AnimatorStateInfo& info,
                     int layer) override;

    /// Slerps `body` toward the heading that faces `target`, by `factor` (clamped to 0-1).
    static void TurnToward(platform::Transform& body, const platform::Vector3& target, float factor);
};
} // namespace game
