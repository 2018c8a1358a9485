/*
 * Owns the live navmesh with its query and crowd, and replaces them together. Build clears the old
 * state, takes the mesh from the cache or bakes and stores it, and then creates the query and
 * crowd, which both hold plain pointers to the mesh. Area filters are remembered outside the
 * crowd, so their indices survive a rebuild or growth.
 */
#include "platform/navigation/detail/NavWorld.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/Log.h"

namespace platform::detail
{
namespace
{
constexpr int kQueryNodes = 4096; // enough for a path across the whole city
constexpr int kInitialCrowd = 128;
} // namespace

// Polygon flags are 1 << area, so mask 5 (binary 101) admits areas 0 and 2. Detour flags have 16
// bits, and higher mask bits are dropped.
dtQueryFilter MakeFilter(int areaMask)
{
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    f.setExcludeFlags(0);
    return f;
}

NavWorld::NavWorld() : m_cache(Application::PersistentDataPath()), m_filterMasks{NavMesh::AllAreas} {}

NavWorld::~NavWorld() { Clear(); }

// The crowd and query go before the mesh they point to. The filter masks stay, so indices already
// handed out remain valid.
void NavWorld::Clear()
{
    dtFreeCrowd(m_crowd);
    m_crowd = nullptr;
    m_crowdCapacity = 0;
    dtFreeNavMeshQuery(m_query);
    m_query = nullptr;
    m_mesh.reset();
}

bool NavWorld::Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                     const NavMeshBuildSettings& settings, std::string& error)
{
    // The old mesh goes first, so a failed build leaves no navmesh at all.
    Clear();
    const uint64_t key = NavMeshCache::Key(vertices, indices, settings);
    std::string problem;
    NavMeshPtr mesh = m_cache.Load(key, problem);
    if (!problem.empty())
        Log::Warning("NavMesh: stored mesh " + m_cache.PathOf(key) + " is unusable (" + problem + "); building it again");
    if (!mesh)
    {
        mesh = BuildNavMesh(vertices, indices, settings, error);
        if (!mesh) return false;
        problem.clear();
        // A failed write only costs another bake in a later run, so the build carries on.
        if (!m_cache.Store(key, *mesh, problem)) Log::Warning("NavMesh: " + problem);
    }
    m_query = dtAllocNavMeshQuery();
    if (!m_query || dtStatusFailed(m_query->init(mesh.get(), kQueryNodes)))
    {
        error = "navmesh query init failed";
        Clear();
        return false;
    }
    // Moving the pointer does not move the mesh, so the query's pointer to it stays valid.
    m_mesh = std::move(mesh);
    m_agentRadius = settings.agentRadius;
    CreateCrowd(kInitialCrowd);
    return true;
}

// Starts an empty crowd: agents in the old one are gone and have to be added again by the caller.
// Needs m_mesh to be set.
void NavWorld::CreateCrowd(int capacity)
{
    dtFreeCrowd(m_crowd);
    m_crowd = dtAllocCrowd();
    // The radius sizes the crowd's neighbour grid; larger agents still work, only less efficiently.
    if (!m_crowd || !m_crowd->init(capacity, m_agentRadius * 2, m_mesh.get())) throw std::bad_alloc();
    m_crowdCapacity = capacity;

    dtObstacleAvoidanceParams avoid = *m_crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    m_crowd->setObstacleAvoidanceParams(0, &avoid);
    // A new crowd has default filters, so every remembered mask is written back under its old
    // index.
    for (size_t i = 0; i < m_filterMasks.size(); ++i)
        *m_crowd->getEditableFilter(static_cast<int>(i)) = MakeFilter(m_filterMasks[i]);
}

void NavWorld::GrowCrowd() { CreateCrowd(m_crowdCapacity * 2); }

// Agents with equal masks share one crowd filter, since Detour has only a fixed number of slots.
// Entries are never removed or reordered.
int NavWorld::FilterIndex(int areaMask)
{
    for (size_t i = 0; i < m_filterMasks.size(); ++i)
        if (m_filterMasks[i] == areaMask) return static_cast<int>(i);
    if (m_filterMasks.size() >= static_cast<size_t>(DT_CROWD_MAX_QUERY_FILTER_TYPE))
    {
        Log::Warning("NavMesh: too many different agent area masks; using all areas for mask " +
                     std::to_string(areaMask));
        // Slot 0 was filled with AllAreas by the constructor.
        return 0;
    }
    m_filterMasks.push_back(areaMask);
    const int index = static_cast<int>(m_filterMasks.size() - 1);
    // Without a crowd the mask is only remembered; CreateCrowd applies it later.
    if (m_crowd) *m_crowd->getEditableFilter(index) = MakeFilter(areaMask);
    return index;
}

bool NavWorld::FindNearest(const Vector3& position, const dtQueryFilter& filter, const float* halfExtents,
                           dtPolyRef& ref, Vector3& point) const
{
    if (!m_query) return false;
    ref = 0;
    const dtStatus status = m_query->findNearestPoly(&position.x, halfExtents, &filter, &ref, &point.x);
    // Detour can report success with no polygon inside the search box, so the reference has to be
    // checked as well.
    return dtStatusSucceed(status) && ref != 0;
}
} // namespace platform::detail
