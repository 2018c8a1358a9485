#pragma once
// Debug lines drawn in the 3D view (gizmos, rays, paths). Headless runs keep them only to age them out.
#include "platform/runtime/Math.h"

namespace platform::Debug
{
/// A world-space line, shown for `duration` seconds of unscaled time (0: this frame only). With
/// `depthTest` off it shows through geometry.
void DrawLine(const Vector3& from, const Vector3& to, const Color& color = Color::White(), float duration = 0,
              bool depthTest = true);
/// A line from `origin` to `origin + direction` (the direction's length is the line's length).
void DrawRay(const Vector3& origin, const Vector3& direction, const Color& color = Color::White(),
             float duration = 0, bool depthTest = true);
} // namespace platform::Debug
