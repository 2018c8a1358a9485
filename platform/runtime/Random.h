#pragma once
// The engine's random generator: one seeded stream for the whole game, deterministic per seed.
#include "platform/runtime/Math.h"

#include <cstdint>

namespace platform::Random
{
void InitState(uint64_t seed);
/// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
/// Uniform float in [min, max].
float Range(float min, float max);
/// Uniform float in [0, 1].
float Value();
Vector3 InsideUnitSphere();
Vector3 OnUnitSphere();
Vector2 InsideUnitCircle();
} // namespace platform::Random
