#pragma once
// Beat-the-thugs tasks: a gang spawned on one place of the city, patrolling a loop around it.
#include <string>

namespace platform
{
class Transform;
}

namespace game
{
class BeatThugs;
}

namespace content
{
struct CityLayout;

/// A beat-the-thugs task named `object` on `questRoot`: `count` thugs spawn on clear ground of
/// `layout` around `site` when it starts and patrol a loop around it; its marker points at the
/// place. With a camera shot the gang holds still until the shot ends, then squares up.
game::BeatThugs& BuildThugsTask(platform::Transform& questRoot, const char* object, const std::string& description,
                                const CityLayout& layout, const platform::Transform& site, int count);
} // namespace content
