#pragma once
// Spots on the open ground of a place, clear of everything solid of the city, for people to stand
// or lie on.
#include "platform/runtime/Math.h"

#include <vector>

namespace content
{
struct CityLayout;

/// Whether a body fits at `at`, away from everything solid of `layout`.
bool ClearGround(const CityLayout& layout, const platform::Vector3& at);
/// `count` clear spots on a ring of radius `ring` around `center`, spread out, starting on the
/// side facing `toward`; the middle where the place has too few. [Units: m]
std::vector<platform::Vector3> ClearSpots(const CityLayout& layout, const platform::Vector3& center,
                                          const platform::Vector3& toward, int count, float ring);
} // namespace content
