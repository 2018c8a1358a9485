#pragma once
#include "ai/AICondition.h"

namespace game
{
/// The hero is closer than the caught radius.
class TargetCaughtCondition : public AICondition
{
public:
    // --- Editor values ---
    /// [Units: m]
    float CaughtRadius = 1;

    bool Condition(AIController& controller) override;
};
} // namespace game
