#pragma once
// Turns a CityLayout into scene objects: drawn boxes, static colliders, the sun and the sky.
#include "content/city/CityLayout.h"

#include "platform/runtime/Transform.h"

#include <vector>

namespace content
{
/// The sky at the horizon (also the haze and the cameras' clear colour) and straight up.
inline constexpr platform::Color kHorizon{0.84f, 0.79f, 0.72f, 1};
inline constexpr platform::Color kZenith{0.3f, 0.48f, 0.78f, 1};

struct BuiltCity
{
    platform::Transform* root = nullptr;
    /// Empty marker objects under the root, one per point of the layout.
    std::vector<platform::Transform*> spawnPoints;
    std::vector<std::vector<platform::Transform*>> waypointLoops;
    std::vector<platform::Transform*> sites;
    platform::Transform* playerStart = nullptr;
};

/// Builds the city into the scene being built (or the active scene). The sun and scene-wide
/// lighting are set too.
BuiltCity BuildCity(const CityLayout& layout);
} // namespace content
