#pragma once
// The shape of a camera shake: an envelope over time, noise inside it, and how it fades with distance.
#include "platform/runtime/Math.h"

#include <cstdint>

namespace platform
{
struct ImpulseDefinition
{
    /// Listeners with a matching bit feel it.
    int channel = 1;
    /// Displacement per unit of impulse velocity. [Units: m]
    float amplitudeGain = 0.05f;
    /// Multiplies the noise frequency (about 12 Hz at 1).
    float frequencyGain = 1;
    /// Rise to full strength. [Units: s] [Limit: >= 0]
    float attackTime = 0;
    /// Full strength. [Units: s] [Limit: >= 0]
    float sustainTime = 0.2f;
    /// Fade to nothing. [Units: s] [Limit: >= 0]
    float decayTime = 0.7f;
    /// Felt fully within this distance of its origin. [Units: m]
    float impactRadius = 100;
    /// Beyond the impact radius it fades out over this distance. [Units: m]
    float dissipationDistance = 100;

    float Duration() const { return attackTime + sustainTime + decayTime; }
    /// Strength over time: 0 before it starts and after Duration(). [Units: s]
    float Envelope(float t) const;
    /// Strength by distance from the origin. [Units: m]
    float Attenuation(float distance) const;
};

/// One shake in flight.
struct ImpulseEvent
{
    ImpulseDefinition definition;
    Vector3 origin{0};
    Vector3 velocity{0};
    /// Game time at which it started. [Units: s]
    double startTime = 0;
    uint32_t seed = 0;

    /// Offset felt at `listener` at game time `now`. `flat` measures distance on the ground plane.
    Vector3 Displacement(double now, const Vector3& listener, bool flat) const;
};
} // namespace platform
