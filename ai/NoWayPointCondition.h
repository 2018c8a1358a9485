#pragma once
#include "ai/AICondition.h"

namespace game
{
/// The enemy has no patrol route.
class NoWayPointCondition : public AICondition
{
public:
    bool Condition(AIController& controller) override;
};
} // namespace game
