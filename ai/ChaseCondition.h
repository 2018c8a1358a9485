#pragma once
#include "ai/AICondition.h"

#include <string>

namespace game
{
/// The hero is inside the chase radius; sets strafing, and plays the target-lost state once he is out of it.
class ChaseCondition : public AICondition
{
public:
    // --- Editor values ---
    std::string TargetLostAnimationState = "TargetLost";

    bool Condition(AIController& controller) override;
};
} // namespace game
