/*
 * Computes the offset a shake gives a listener: seeded noise along and across the impulse
 * velocity, scaled by speed, gain, an envelope over time and a falloff over distance. The same
 * event, time and position give the same offset, so nothing is stored between calls.
 */
#include "platform/camera/ImpulseDefinition.h"

#include <algorithm>
#include <cmath>

namespace platform
{
namespace
{
constexpr float kBaseFrequency = 12; // Hz
constexpr float kTwoPi = 6.2831853f;

/// Deterministic noise in [-1, 1]: two sines whose frequencies and phases come from the seed.
float Noise(uint32_t seed, float t, float frequency)
{
    auto hash = [](uint32_t x) {
        x ^= x >> 16;
        x *= 0x7feb352dU;
        x ^= x >> 15;
        x *= 0x846ca68bU;
        x ^= x >> 16;
        // 24 bits fit a float exactly, so the result spans 0 to 1 inclusive.
        return static_cast<float>(x & 0xffffff) / static_cast<float>(0xffffff);
    };
    const float p1 = hash(seed) * kTwoPi, p2 = hash(seed + 1) * kTwoPi;
    const float f1 = frequency * (0.8f + 0.4f * hash(seed + 2)), f2 = frequency * (1.7f + 0.6f * hash(seed + 3));
    // The amplitudes add up to 1, which keeps the sum within [-1, 1].
    return 0.65f * std::sin(kTwoPi * f1 * t + p1) + 0.35f * std::sin(kTwoPi * f2 * t + p2);
}
} // namespace

float ImpulseDefinition::Envelope(float t) const
{
    // With attackTime 0 the rise below is skipped, and so is its division.
    if (t < 0 || t >= Duration()) return 0;
    if (t < attackTime)
    {
        const float u = t / attackTime;
        return u * u * (3 - 2 * u);
    }
    t -= attackTime;
    if (t < sustainTime) return 1;
    // With the default times, t = 0.55 gives u = 0.5 and a strength of 0.25.
    const float u = (t - sustainTime) / decayTime;
    return (1 - u) * (1 - u);
}

float ImpulseDefinition::Attenuation(float distance) const
{
    if (distance <= impactRadius) return 1;
    if (dissipationDistance <= 0) return 0;
    // With the default distances, 150 m gives u = 0.5 and half strength.
    const float u = std::min(1.0f, (distance - impactRadius) / dissipationDistance);
    return 1 - u * u * (3 - 2 * u);
}

Vector3 ImpulseEvent::Displacement(double now, const Vector3& listener, bool flat) const
{
    // Subtracted as doubles, so a long game time doesn't cost precision.
    const float t = static_cast<float>(now - startTime);
    Vector3 offset = listener - origin;
    if (flat) offset.y = 0;
    const float strength = definition.Envelope(t) * definition.Attenuation(glm::length(offset));
    const float speed = glm::length(velocity);
    // Also keeps a zero velocity from the division below.
    if (strength <= 0 || speed <= 0) return Vector3(0);
    // Mostly along the impulse's direction, with a smaller wobble across it.
    const Vector3 along = velocity / speed;
    // The helper must not be nearly parallel to `along`, or the cross product shrinks toward zero
    // and can't be normalized. A straight downward impulse takes the x axis.
    const Vector3 helper = std::fabs(along.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    const Vector3 side = glm::normalize(glm::cross(helper, along));
    const Vector3 up = glm::cross(along, side);
    const float f = kBaseFrequency * definition.frequencyGain;
    const Vector3 shake = along * Noise(seed, t, f) + side * (0.3f * Noise(seed + 17, t, f)) +
                          up * (0.3f * Noise(seed + 31, t, f));
    return shake * (speed * definition.amplitudeGain * strength);
}
} // namespace platform
