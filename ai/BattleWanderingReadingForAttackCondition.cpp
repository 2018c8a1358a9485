#include "ai/BattleWanderingReadingForAttackCondition.h"

#include "ai/AIController.h"

#include "platform/runtime/Time.h"

namespace game
{
bool BattleWanderingReadingForAttackCondition::Condition(AIController& controller)
{
    controller.WanderReadyForAttackTimer += platform::Time::DeltaTime();
    // A guarding enemy keeps counting and becomes ready the first frame it stops.
    if (!(controller.WanderReadyForAttackTimer > controller.WanderReadyForAttackTime) ||
        controller.Guarding())
        return false;
    controller.WanderReadyForAttackTimer = 0;
    controller.SetAllAgentAttack(&controller);
    return true;
}
} // namespace game
