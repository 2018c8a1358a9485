/*
 * Tests only for a missing route; a route with no waypoints still counts as one.
 */
#include "ai/NoWayPointCondition.h"

#include "ai/AIController.h"

namespace game
{
bool NoWayPointCondition::Condition(AIController& controller)
{
    return !controller.Waypoints;
}
} // namespace game
