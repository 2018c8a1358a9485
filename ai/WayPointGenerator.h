#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Transform.h"

#include <vector>

namespace game
{
/// A route's waypoints gathered in one place for level design; it has no behaviour in play.
class WayPointGenerator : public platform::Component
{
public:
    std::vector<platform::Ref<platform::Transform>> waypoints;
    /// Size of each waypoint's marker. [Units: m]
    float GizmozRadius = 1;
};
} // namespace game
