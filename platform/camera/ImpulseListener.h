#pragma once
// Put on a virtual camera to make it shake with the impulses around it.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace platform
{
class ImpulseListener final : public Component
{
public:
    /// Impulses on these channels are felt.
    int channelMask = 1;
    /// Multiplies what is felt.
    float gain = 1;
    /// Measures distance to an impulse on the ground plane only.
    bool use2DDistance = false;

    /// The shake felt at `position` now. [Units: m]
    Vector3 Displacement(const Vector3& position) const;
};
} // namespace platform
