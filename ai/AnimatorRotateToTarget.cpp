/*
 * Caches the enemy's controller when the animation state is entered, then turns its body toward
 * the hero on each move callback, by a step built from frame time, speed and curve.
 */
#include "ai/AnimatorRotateToTarget.h"

#include "ai/AIController.h"

#include "platform/animation/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace game
{
using namespace platform;

void AnimatorRotateToTarget::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int)
{
    controller = animator.GetComponent<AIController>();
}

void AnimatorRotateToTarget::OnStateMove(Animator&, const AnimatorStateInfo& info, int)
{
    AIController* ai = controller.Get();
    const Transform* hero = ai ? ai->Player.Get() : nullptr;
    if (!hero) return;
    TurnToward(ai->transform(), hero->Position(),
               Time::DeltaTime() * RotationSpeed * Curve.Evaluate(info.normalizedTime));
}

void AnimatorRotateToTarget::TurnToward(Transform& body, const Vector3& target, float factor)
{
    Quaternion look = math::LookRotation(target - body.Position());
    // Dropping x and z and renormalising leaves only yaw, so a hero higher up doesn't tilt the
    // body. A zero length can't be normalised and falls back to identity.
    look.x = 0;
    look.z = 0;
    const float length = glm::length(look);
    const Quaternion heading = length > 0 ? look / length : math::Identity();
    body.SetRotation(math::Slerp(body.Rotation(), heading, math::Clamp01(factor)));
}
} // namespace game
