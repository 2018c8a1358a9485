#pragma once
#include "platform/runtime/Component.h"

namespace game
{
/// On every waypoint of a patrol route: how long an enemy waits on reaching it.
class WaypointPatrolTimer : public platform::Component
{
public:
    /// [Units: s]
    float waitTimer = 1;
};
} // namespace game
