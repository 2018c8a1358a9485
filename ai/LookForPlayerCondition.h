#pragma once
#include "ai/AICondition.h"

#include <string>

namespace game
{
/// Sees the hero in front within view radius with a clear line of sight, or hears him close behind; keeps
/// "LookingAround" while he is heard further off and plays the detect states.
class LookForPlayerCondition : public AICondition
{
public:
    // --- Editor values ---
    /// The state played on seeing the hero, and on hearing him close behind.
    std::string DetectAnimationState = "Detect";
    std::string DetectFromBackAnimationState = "DetectFromBack";
    /// The bool set while the hero is heard but not found.
    std::string LookingAroundAnimationBoolName = "LookingAround";

    bool Condition(AIController& controller) override;
};
} // namespace game
