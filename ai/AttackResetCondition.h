#pragma once
#include "ai/AICondition.h"

namespace game
{
/// The combo is done: resets the combo count, the wandering timers and the attack flags when it is.
class AttackResetCondition : public AICondition
{
public:
    bool Condition(AIController& controller) override;
};
} // namespace game
