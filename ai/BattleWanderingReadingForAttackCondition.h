#pragma once
#include "ai/AICondition.h"

namespace game
{
/// Counts circling time; once past the ready time (and not guarding) restarts it, and every other enemy's,
/// and holds.
class BattleWanderingReadingForAttackCondition : public AICondition
{
public:
    bool Condition(AIController& controller) override;
};
} // namespace game
