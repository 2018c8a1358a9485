#pragma once
// Recast build of a tiled Detour navmesh. Private to the navigation module.
#include "platform/navigation/NavMesh.h"

#include <DetourNavMesh.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::detail
{
struct NavMeshDeleter
{
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

/// Polygon flags are 1 << area, so an area mask is a Detour include-flags mask.
constexpr unsigned short AreaFlags(int area) { return static_cast<unsigned short>(1u << area); }

/// Builds a navmesh with at least one polygon; nullptr with `error` set otherwise.
NavMeshPtr BuildNavMesh(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                        const NavMeshBuildSettings& settings, std::string& error);
} // namespace platform::detail
