#pragma once
// The zone a goal is reached in: a trigger box standing on the spot, a see-through ring showing
// where to stand and a pulsing column of light rising over the rooftops showing where to go.
#include "platform/runtime/Math.h"

#include <string>

namespace platform
{
class Transform;
}

namespace game
{
class TriggerZone;
}

namespace content
{
struct GoalZoneLook
{
    platform::Color ring;
    platform::Color column;
};

/// Task goals: gold.
inline constexpr GoalZoneLook kGoalLook{{1.0f, 0.8f, 0.2f, 0.35f}, {1.0f, 0.75f, 0.15f, 0.6f}};
/// Safe zones of rescued civilians: green.
inline constexpr GoalZoneLook kSafeLook{{0.3f, 1.0f, 0.45f, 0.35f}, {0.25f, 0.95f, 0.4f, 0.6f}};

/// A zone object named `name` on `parent`'s origin, tagged "Player" entries counting.
game::TriggerZone& BuildGoalZone(platform::Transform& parent, const std::string& name, const GoalZoneLook& look);
} // namespace content
