#pragma once
#include "ai/AIAction.h"

namespace game
{
/// Runs at the hero, locking on (strafing, facing him) once within the lock-on radius.
class ChaseAction : public AIAction
{
public:
    // --- Editor values ---
    /// [Units: m]
    float ChaseLockONRadius = 5;
    /// Move input while chasing. [Limit: 0-1]
    float ChaseSpeed = 1;

    void Act(AIController& controller) override;
};
} // namespace game
