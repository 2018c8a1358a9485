#pragma once
// Fire tasks: fires around a place that break out one after another (explosion, flames and
// smoke, a flickering glow, crackling), each put out by the hero's blast in its own camera shot.
#include "platform/runtime/Math.h"

#include <string>

namespace platform
{
class Transform;
}

namespace game
{
class FireBlastTask;
}

namespace content
{
/// A fire task named `object` under `questRoot` with `count` fires spread around `site` on the
/// side the hero comes from (`from`).
game::FireBlastTask& BuildFireTask(platform::Transform& questRoot, const char* object, const std::string& description,
                                   const platform::Transform& site, platform::Vector3 from, int count);
} // namespace content
