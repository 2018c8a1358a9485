/*
 * Compares the player's distance strictly: a distance equal to CaughtRadius does not count.
 */
#include "ai/TargetCaughtCondition.h"

#include "ai/AIController.h"

namespace game
{
bool TargetCaughtCondition::Condition(AIController& controller)
{
    return controller.DistanceToPlayer() < CaughtRadius;
}
} // namespace game
