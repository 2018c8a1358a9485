/*
 * Runs one reaction for a controller. Act stops at once while either Reacting or SingleReaction is
 * set there; otherwise it fades in the named animations, sets both flags and restarts the alert
 * tween. The flags live on the controller, so the action itself stores no progress.
 */
#include "ai/ReactionAction.h"

#include "ai/AIController.h"
#include "combat/CombatMechanics.h"

#include "platform/animation/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/tween/TweenAnimation.h"

namespace game
{
namespace
{
// [Units: s]
constexpr float kReactionFade = 0.1f;
constexpr const char* kAlertTweenId = "AttackAlert";
} // namespace

void ReactionAction::Act(AIController& controller)
{
    if (controller.Reacting || controller.SingleReaction) return;
    const CombatMechanics* combat = controller.m_CombatMechains.Get();
    const bool hurt = combat && combat->DamageReceiving;
    // Taking damage skips only the fades; the flags and the alert below still follow.
    if (platform::Animator* animator = controller.m_Animator.Get(); animator && !hurt)
    {
        if (!ReactionAnimationName.empty())
            animator->CrossFadeInFixedTime(ReactionAnimationName, kReactionFade);
        if (!ReactionFacialAnimationName.empty())
            animator->CrossFadeInFixedTime(ReactionFacialAnimationName, kReactionFade);
    }
    controller.Reacting = true;
    controller.SingleReaction = SingleReactionState;
    if (platform::TweenAnimation* alert = controller.AttackAlert.Get())
    {
        alert->gameObject().SetActive(true);
        alert->RestartById(kAlertTweenId);
    }
}
} // namespace game
