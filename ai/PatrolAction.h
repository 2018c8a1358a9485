#pragma once
#include "ai/AIAction.h"

namespace game
{
/// Walks the waypoint route, waiting at each waypoint; the route loops.
class PatrolAction : public AIAction
{
public:
    // --- Editor values ---
    /// Move input while patrolling. [Limit: 0-1]
    float PatrolSpeed = 0.5f;

    void Act(AIController& controller) override;
};
} // namespace game
