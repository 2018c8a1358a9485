/*
 * Turns the hero toward DetectEnemy with the yaw-only slerp the enemies use, having cached his
 * combat component on entry.
 */
#include "ai/AnimatorRotateToTargetPlayer.h"

#include "ai/AnimatorRotateToTarget.h"
#include "combat/PlayerCombatMechanics.h"

#include "platform/animation/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace game
{
using namespace platform;

void AnimatorRotateToTargetPlayer::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int)
{
    controller = animator.GetComponent<PlayerCombatMechanics>();
}

void AnimatorRotateToTargetPlayer::OnStateMove(Animator&, const AnimatorStateInfo& info, int)
{
    PlayerCombatMechanics* hero = controller.Get();
    const Transform* enemy = DetectEnemy.Get();
    if (!hero || !enemy) return;
    // With speed 5, a curve value of 1 and a 0.02 s frame the factor is 0.1: a tenth of the
    // remaining turn, so it slows near the end.
    AnimatorRotateToTarget::TurnToward(hero->transform(), enemy->Position(),
                                       Time::DeltaTime() * RotationSpeed *
                                           Curve.Evaluate(info.normalizedTime));
}
} // namespace game
