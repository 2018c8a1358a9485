#pragma once
// Camera shots of the quests: a fixed virtual camera under a CameraFocus, framed on a point.
#include "platform/camera/CameraBlendDefinition.h"
#include "platform/runtime/Math.h"

namespace platform
{
class Transform;
class VirtualCamera;
} // namespace platform

namespace game
{
class CameraFocus;
}

namespace content
{
/// A virtual camera named `name` at `position` looking at `target`, built switched off (so it
/// never takes the view before its shot), under `parent`.
platform::VirtualCamera& BuildShotCamera(platform::Transform& parent, const char* name, platform::Vector3 position,
                                         platform::Vector3 target);
/// A shot object under `parent` with its camera (see BuildShotCamera); CameraFocus defaults.
game::CameraFocus& BuildShot(platform::Transform& parent, const char* name, platform::Vector3 position,
                             platform::Vector3 target);
/// The level direction from `from` toward `to`; -Z where the two stand on one spot.
platform::Vector3 FlatDirection(platform::Vector3 from, platform::Vector3 to);
/// Level direction `dir` turned `degrees` about the up axis. [Units: degrees]
platform::Vector3 TurnAboutUp(platform::Vector3 dir, float degrees);
/// Where a camera `distance` from `target` and `height` above it stands, seen from `from`'s side
/// turned `turnDegrees` about the target; when the city blocks that view, the nearest turn (either
/// way) or a closer stand from which the target can be seen. [Units: m, degrees]
platform::Vector3 ShotPosition(platform::Vector3 target, platform::Vector3 from, float distance, float height,
                               float turnDegrees = 0);
} // namespace content
