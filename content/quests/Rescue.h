#pragma once
// Rescue tasks: injured civilians lying around one place of the city, each to be carried to his
// own safe zone at another.
#include "platform/runtime/Math.h"

#include <string>

namespace platform
{
class Transform;
}

namespace game
{
class Civilian;
class SaveCivilianTask;
} // namespace game

namespace content
{
struct CityLayout;

/// An injured civilian with his look `variant`, lying at `at` turned by `yaw` degrees: his lying
/// poses, the carry rig, his cries and thanks, a marker, carried on the hero's shoulder.
game::Civilian& BuildCivilian(int variant, platform::Transform& parent, const platform::Vector3& at, float yaw);

/// A rescue task named `object` on `questRoot`: `count` civilians around `site`, their safe zones
/// around `safeSite`, both on clear ground of `layout`. The civilians show when the task starts;
/// the line reads `description` and the counter.
game::SaveCivilianTask& BuildRescueTask(platform::Transform& questRoot, const char* object,
                                        const std::string& description, const CityLayout& layout,
                                        const platform::Transform& site, const platform::Transform& safeSite,
                                        int count, int firstLook);
} // namespace content
