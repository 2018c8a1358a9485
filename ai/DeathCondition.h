#pragma once
#include "ai/AICondition.h"

namespace game
{
/// The enemy itself is dead.
class DeathCondition : public AICondition
{
public:
    bool Condition(AIController& controller) override;
};
} // namespace game
