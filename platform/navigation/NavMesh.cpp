/*
 * Answers navmesh calls as free functions by forwarding to the engine's NavigationSystem, so no
 * state lives here. Building and clearing go through the system because its agents must be placed
 * again or released along with the mesh. The two queries go straight to its NavWorld: each checks
 * that a mesh exists, snaps its input to a polygon, and reports failure through the return value
 * and a reset output.
 */
#include "platform/navigation/NavMesh.h"

#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/detail/NavWorld.h"

#include <cmath>

namespace platform::NavMesh
{
namespace
{
NavigationSystem& Nav() { return Engine::Get().System<NavigationSystem>(); }
} // namespace

bool Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices, const NavMeshBuildSettings& settings)
{
    return Nav().Build(vertices, indices, settings);
}

void Clear() { Nav().Clear(); }

bool IsBuilt() { return Nav().World().HasMesh(); }

bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask)
{
    // Set before the checks, so a failed query leaves an infinite distance and hit false.
    hit = {Vector3(INFINITY), INFINITY, false};
    detail::NavWorld& world = Nav().World();
    if (!world.HasMesh() || !(maxDistance > 0)) return false;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref;
    Vector3 point;
    if (!world.FindNearest(sourcePosition, detail::MakeFilter(areaMask), extents, ref, point)) return false;
    // The search box is a cube; the radius is a sphere.
    const float distance = glm::length(point - sourcePosition);
    // With maxDistance 2, a point offset by (1.5, 1.5, 0) lies in the box but 2.12 m away, so it
    // is refused.
    if (distance > maxDistance) return false;
    hit = {point, distance, true};
    return true;
}

bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path)
{
    path = {};
    detail::NavWorld& world = Nav().World();
    if (!world.HasMesh()) return false;
    const dtQueryFilter filter = detail::MakeFilter(areaMask);
    dtPolyRef startRef, endRef;
    Vector3 start, end;
    if (!world.FindNearest(source, filter, detail::kQueryHalfExtents, startRef, start) ||
        !world.FindNearest(target, filter, detail::kQueryHalfExtents, endRef, end))
        return false;

    constexpr int kMaxPolys = 1024;
    std::vector<dtPolyRef> polys(kMaxPolys);
    int count = 0;
    dtNavMeshQuery& query = world.Query();
    if (dtStatusFailed(query.findPath(startRef, endRef, &start.x, &end.x, &filter, polys.data(), &count, kMaxPolys)) ||
        count == 0)
        return false;
    // When the goal cannot be reached, the search returns the way to the polygon it found nearest
    // to the goal, so the last polygon differs.
    const bool partial = polys[static_cast<size_t>(count - 1)] != endRef;
    if (partial)
    {
        const Vector3 wanted = end;
        query.closestPointOnPoly(polys[static_cast<size_t>(count - 1)], &wanted.x, &end.x, nullptr);
    }

    // 1024 polygons have 1023 shared edges, each giving at most one corner; with start and end
    // that makes 1025 points.
    std::vector<float> corners(static_cast<size_t>(kMaxPolys + 1) * 3);
    int cornerCount = 0;
    query.findStraightPath(&start.x, &end.x, polys.data(), count, corners.data(), nullptr, nullptr, &cornerCount,
                           kMaxPolys + 1);
    for (int i = 0; i < cornerCount; ++i)
        path.corners.emplace_back(corners[static_cast<size_t>(i * 3)], corners[static_cast<size_t>(i * 3 + 1)],
                                  corners[static_cast<size_t>(i * 3 + 2)]);
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return true;
}
} // namespace platform::NavMesh
