#pragma once
#include "ai/AICondition.h"

namespace game
{
/// The hero is dead.
class PlayerDeathCondition : public AICondition
{
public:
    bool Condition(AIController& controller) override;
};
} // namespace game
