/*
 * Sends the enemy to its current waypoint and, on arrival, starts the wait and advances the index.
 */
#include "ai/PatrolAction.h"

#include "ai/AIController.h"

#include "platform/render/DecalProjector.h"
#include "platform/runtime/GameObject.h"

namespace game
{
void PatrolAction::Act(AIController& controller)
{
    // Without a route the enemy keeps what the previous state left.
    const TransformRuntimeSet* route = controller.Waypoints.get();
    if (!route) return;
    controller.Straf = false;
    controller.CurrentMoveSpeed = PatrolSpeed;
    controller.LockOnPlayer(false);
    if (platform::DecalProjector* view = controller.m_View.Get()) view->gameObject().SetActive(true);
    const int count = static_cast<int>(route->Items.size());
    // An empty route must stop here, or the modulo below would divide by zero.
    if (count == 0) return;
    // The modulo keeps an index left from a longer route in range: 5 on a route of 3 picks
    // waypoint 2.
    controller.SetTarget(route->Items[static_cast<size_t>(controller.CurrentWaypoint % count)].Get());
    // Stay blocks a second advance during the wait, when the goal is already the next waypoint.
    if (controller.ReachDestination() && !controller.Stay)
    {
        controller.PatrolWaypointStay();
        controller.CurrentWaypoint = (controller.CurrentWaypoint + 1) % count;
    }
}
} // namespace game
