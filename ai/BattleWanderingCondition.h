#pragma once
#include "ai/AICondition.h"

namespace game
{
/// The hero is within the circling ring plus its slack.
class BattleWanderingCondition : public AICondition
{
public:
    bool Condition(AIController& controller) override;
};
} // namespace game
