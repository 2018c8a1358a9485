#pragma once
// The Detour side of navigation: the navmesh, its query object and the agent crowd.
// Private to the navigation module.
#include "platform/navigation/detail/NavMeshBuilder.h"
#include "platform/navigation/detail/NavMeshCache.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <string>
#include <vector>

namespace platform::detail
{
/// dtCrowd sizes every agent's corridor to this many polygons.
constexpr int kCorridorMaxPath = 256;
/// Half size of the box searched for the navmesh point nearest to a position. [Units: m]
inline constexpr float kQueryHalfExtents[3] = {2.0f, 4.0f, 2.0f};

class NavWorld
{
public:
    NavWorld();
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    /// Replaces the mesh (and empties the crowd); on failure the world has no mesh. A mesh built
    /// from the same input before, in this run or in an earlier one with the same data folder,
    /// is reused.
    bool Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
               const NavMeshBuildSettings& settings, std::string& error);
    void Clear();
    bool HasMesh() const { return m_mesh != nullptr; }

    /// Preconditions for the accessors below: HasMesh().
    dtNavMeshQuery& Query() { return *m_query; }
    dtCrowd& Crowd() { return *m_crowd; }
    int CrowdCapacity() const { return m_crowdCapacity; }
    /// Makes room for more agents; every agent leaves the crowd and must join again.
    void GrowCrowd();

    /// Crowd filter slot for an area mask. The crowd has a fixed number of slots; masks past
    /// them share slot 0 (all areas) with a logged warning.
    int FilterIndex(int areaMask);
    const dtQueryFilter& Filter(int index) const { return *m_crowd->getFilter(index); }

    /// Nearest navmesh point inside the box of `halfExtents` around `position`.
    bool FindNearest(const Vector3& position, const dtQueryFilter& filter, const float* halfExtents, dtPolyRef& ref,
                     Vector3& point) const;

private:
    void CreateCrowd(int capacity);

    NavMeshCache m_cache;
    NavMeshPtr m_mesh;
    dtNavMeshQuery* m_query = nullptr;
    dtCrowd* m_crowd = nullptr;
    int m_crowdCapacity = 0;
    float m_agentRadius = 0.5f;
    std::vector<int> m_filterMasks; // slot i holds mask m_filterMasks[i]
};

/// Include-flags filter for an area mask.
dtQueryFilter MakeFilter(int areaMask);
} // namespace platform::detail
