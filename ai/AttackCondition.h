#pragma once
#include "ai/AICondition.h"

namespace game
{
/// The hero is within striking range (stopping distance + 0.5 m) and the enemy is neither reacting nor
/// guarding.
class AttackCondition : public AICondition
{
public:
    bool Condition(AIController& controller) override;
};
} // namespace game
