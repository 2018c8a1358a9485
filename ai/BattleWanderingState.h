#pragma once
#include "ai/AIState.h"

namespace game
{
/// The circling state: each visit starts with the enemy standing at its wandering goal, so it
/// rests there before picking its first point around the hero.
class BattleWanderingState : public AIState
{
public:
    void OnStateEnter(AIController& controller) override;
};
} // namespace game
