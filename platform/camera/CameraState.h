#pragma once
// What a virtual camera asks of the real one: a pose and a lens.
#include "platform/runtime/Math.h"

namespace platform
{
struct CameraState
{
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    /// Vertical field of view. [Units: degrees]
    float fieldOfView = 60;

    /// Position and lens straight, rotation along the shortest arc; `t` in [0, 1].
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t)
    {
        t = math::Clamp01(t);
        return {a.position + (b.position - a.position) * t, math::Slerp(a.rotation, b.rotation, t),
                a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
    }
};
} // namespace platform
