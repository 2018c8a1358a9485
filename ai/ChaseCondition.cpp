/*
 * Tests the hero's distance strictly against the chase radius; without a hero it is infinite, so
 * the target-lost reaction is requested.
 */
#include "ai/ChaseCondition.h"

#include "ai/AIController.h"

namespace game
{
bool ChaseCondition::Condition(AIController& controller)
{
    controller.Straf = true;
    if (controller.DistanceToPlayer() < controller.ChaseRadius) return true;
    controller.PlayReaction(TargetLostAnimationState);
    return false;
}
} // namespace game
