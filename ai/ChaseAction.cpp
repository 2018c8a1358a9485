/*
 * Makes the hero the navigation goal on each run; beyond the lock-on radius, or without a hero,
 * the lock is released.
 */
#include "ai/ChaseAction.h"

#include "ai/AIController.h"

namespace game
{
void ChaseAction::Act(AIController& controller)
{
    controller.Straf = true;
    controller.LockOnPlayer(controller.DistanceToPlayer() <= ChaseLockONRadius);
    controller.SetTarget(controller.Player.Get());
    controller.CurrentMoveSpeed = ChaseSpeed;
}
} // namespace game
