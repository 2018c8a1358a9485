/*
 * Passes up to and including 6 m with the default 4 + 2, and fails without a hero.
 */
#include "ai/BattleWanderingCondition.h"

#include "ai/AIController.h"

namespace game
{
bool BattleWanderingCondition::Condition(AIController& controller)
{
    return controller.DistanceToPlayer() <=
           controller.m_WanderingTargetArea + controller.m_WanderingTargetAreaOffset;
}
} // namespace game
