#pragma once
#include "ai/AIAction.h"

#include "platform/runtime/Math.h"

namespace game
{
/// Strafes between random points on the half ring on the hero's right, resting at each.
class BattleWanderingAction : public AIAction
{
public:
    // --- Editor values ---
    /// Move input while circling. [Limit: 0-1]
    float wanderingSpeed = 1;

    void Act(AIController& controller) override;
    /// A random navmesh point on the right half of the ring between `innerRadius` and
    /// `outerRadius` around the hero (uniform over its area), found within `outerRadius` of the
    /// sample; the world origin when 100 samples find no navmesh. [Units: m]
    static platform::Vector3 NewWanderingPoint(const AIController& controller, float innerRadius,
                                               float outerRadius);
};
} // namespace game
