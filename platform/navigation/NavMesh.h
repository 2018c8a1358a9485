#pragma once
// The navigation mesh: building it from triangles and querying it.
#include "platform/runtime/Math.h"

#include <vector>

namespace platform
{
/// How walkable space is found in the source triangles.
struct NavMeshBuildSettings
{
    /// Clearance kept from walls and ledges. [Units: m] [Limit: > 0]
    float agentRadius = 0.5f;
    /// Headroom an agent needs. [Units: m] [Limit: > 0]
    float agentHeight = 2.0f;
    /// Highest step an agent walks up. [Units: m] [Limit: >= 0]
    float agentClimb = 0.4f;
    /// Steepest walkable slope. [Units: degrees] [Limit: 0-90]
    float agentSlope = 45.0f;
    /// Horizontal voxel size; smaller follows geometry closer but builds slower. [Units: m] [Limit: > 0]
    float cellSize = 0.3f;
    /// Vertical voxel size. [Units: m] [Limit: > 0]
    float cellHeight = 0.1f;
    /// Width and depth of one tile; tiles build in parallel. [Units: cells] [Limit: 16-1024]
    int tileSize = 128;
    /// Walkable islands smaller than this are dropped. [Units: m^2] [Limit: >= 0]
    float minRegionArea = 2.0f;
    /// Threads building tiles; 0: one per core this process may run on. [Limit: >= 0]
    int threads = 0;
};

/// Result of a nearest-point query.
struct NavMeshHit
{
    Vector3 position{0};
    /// Distance from the query point to `position`. [Units: m]
    float distance = 0;
    bool hit = false;
};

enum class NavMeshPathStatus
{
    Complete,
    /// Ends at the reachable point nearest to the target.
    Partial,
    Invalid
};

/// A planned path as its string-pulled corners, start and end included.
struct NavMeshPath
{
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
};

namespace NavMesh
{
constexpr int AllAreas = ~0;
/// Area of every walkable polygon built from source triangles (bit 0 of an area mask).
constexpr int WalkableArea = 0;

/// Replaces the navmesh with one built from a triangle soup (`indices` three per triangle).
/// Triangles whose normal cross(b - a, c - a) points up are walkable; closed shapes wound that
/// way outward are solid, so their insides never become walkable. On failure (bad input,
/// nothing walkable) the navmesh is left empty, an error is logged and false returned.
/// Agents are placed again on the new mesh.
bool Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
           const NavMeshBuildSettings& settings = {});
/// Removes the navmesh; agents leave it.
void Clear();
/// Whether a navmesh with at least one polygon exists.
bool IsBuilt();

/// Nearest navmesh point within `maxDistance` of `sourcePosition` on the areas of `areaMask`.
/// [Units: m] [Limit: maxDistance > 0]
bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
/// Plans a path between the navmesh points nearest to `source` and `target`; true when one
/// (complete or partial) was found.
bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
} // namespace NavMesh
} // namespace platform
