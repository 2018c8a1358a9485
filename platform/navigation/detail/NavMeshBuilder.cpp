/*
 * Turns a triangle soup into a tiled Detour navmesh. BuildNavMesh checks the input, sorts triangle
 * indices into per-tile bins, lets worker threads run BuildTile over the bins, and then adds the
 * finished tiles to one dtNavMesh on the calling thread. Workers share only the read-only Job and
 * an atomic counter, and each tile has its own result slot, so no lock is needed. Failures travel
 * back as text in those slots. Tile data belongs to its slot until addTile succeeds, after which
 * the mesh frees it.
 */
#include "platform/navigation/detail/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include <sched.h>

namespace platform::detail
{
namespace
{
static_assert(sizeof(Vector3) == 3 * sizeof(float), "Recast reads vertices as packed float triples");

constexpr int kMaxVertsPerPoly = 6;
constexpr int kMaxTileBits = 14; // Detour's 32-bit polygon refs share 22 bits between tiles and polygons
constexpr float kMaxEdgeLength = 12.0f;      // m
constexpr float kMaxSimplificationError = 1.3f; // cells

// Recast objects must go back through Recast's own free functions. With these deleters every early
// return in BuildTile releases whatever stages it had reached.
struct HeightfieldDeleter
{
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter
{
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter
{
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter
{
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter
{
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

/// Keeps the first error Recast reports so the caller can log it on the main thread.
class BuildContext final : public rcContext
{
public:
    // The constructor argument switches on both logging and timers. Only the timers are turned off
    // again, because doLog is not called while logging is disabled.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string error;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override
    {
        if (category == RC_LOG_ERROR && error.empty()) error.assign(msg, static_cast<size_t>(len));
    }
};

// One slot per tile. Null data with an empty error means the tile has nothing to walk on, which is
// not a failure. Non-null data comes from Detour's allocator and needs dtFree unless a mesh has
// taken it.
struct TileResult
{
    unsigned char* data = nullptr;
    int size = 0;
    std::string error;
};

// Holds references to the caller's arrays, so it must not outlive BuildNavMesh. The workers are
// joined before that function returns.
struct Job
{
    const std::vector<Vector3>& vertices;
    const NavMeshBuildSettings& s;
    rcConfig baseConfig;
    float origin[3];
    float maxY;
    int tilesX;
};

/// Cores this process may run on (fewer than the machine's when pinned).
int UsableCores()
{
    cpu_set_t set;
    // The fallback can report 0 when the core count is unknown, hence the lower bound of one.
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Returns an empty string when the input is usable. Later code indexes vertices without checks and
// takes the address of the first one, which relies on the non-empty, in-range indices established
// here.
std::string CheckInput(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                       const NavMeshBuildSettings& s)
{
    if (indices.empty() || indices.size() % 3 != 0) return "indices must be a non-empty multiple of three";
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return "index out of range";
    for (const Vector3& v : vertices)
        if (!Finite(v)) return "vertex is not finite";
    // Written as a negated list of required conditions so that a NaN setting, for which every
    // comparison is false, is rejected too.
    if (!(s.agentRadius > 0 && s.agentHeight > 0 && s.agentClimb >= 0 && s.cellSize > 0 && s.cellHeight > 0 &&
          s.agentSlope >= 0 && s.agentSlope <= 90 && s.minRegionArea >= 0 && s.tileSize >= 16 && s.tileSize <= 1024 && s.threads >= 0))
        return "build settings out of range";
    return {};
}

// Converts world units to whole cells, rounding against the agent. With cellHeight 0.3, a height
// of 2 needs ceil(6.67) = 7 cells and a climb of 0.5 allows floor(1.67) = 1; with cellSize 0.2, a
// radius of 0.5 becomes ceil(2.5) = 3.
rcConfig BaseConfig(const NavMeshBuildSettings& s)
{
    rcConfig c{};
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.agentSlope;
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(s.agentClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
    c.maxEdgeLen = static_cast<int>(kMaxEdgeLength / c.cs);
    c.maxSimplificationError = kMaxSimplificationError;
    // An area divides by the cell's area, not its side: 2 square units at cellSize 0.25 is 2 /
    // 0.0625 = 32 cells.
    c.minRegionArea = static_cast<int>(s.minRegionArea / (c.cs * c.cs));
    c.maxVertsPerPoly = kMaxVertsPerPoly;
    c.tileSize = s.tileSize;
    // The margin lets erosion and region building see the geometry beyond the tile edge, so
    // neighbouring tiles agree along their seam. A radius of 3 cells gives a border of 6, and a
    // 64-cell tile is voxelised as 76 by 76.
    c.borderSize = c.walkableRadius + 3;
    c.width = c.tileSize + c.borderSize * 2;
    c.height = c.width;
    // A distance of 0 turns off interior height sampling. Cells of 0.1 give 0.6, below the
    // threshold, so sampling is off; cells of 0.2 give 1.2 and keep it.
    c.detailSampleDist = c.cs * 6 < 0.9f ? 0 : c.cs * 6;
    c.detailSampleMaxError = c.ch;
    return c;
}

/// Closed shapes are solid: joins each downward-facing surface to the next surface above it, so
/// the inside of a building is filled rather than left as a walkable floor nobody can reach.
bool FillSolids(BuildContext& ctx, const rcConfig& cfg, const float* verts, int nverts, const std::vector<int>& tris,
                rcHeightfield& solid)
{
    std::vector<int> down;
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
    {
        const float* a = &verts[tris[t] * 3];
        const float* b = &verts[tris[t + 1] * 3];
        const float* c = &verts[tris[t + 2] * 3];
        float e0[3], e1[3], n[3];
        rcVsub(e0, b, a);
        rcVsub(e1, c, a);
        rcVcross(n, e0, e1);
        const float len = std::sqrt(rcVdot(n, n));
        // The length test drops degenerate triangles, and the small margin keeps vertical walls,
        // whose normal has almost no y part, from counting as downward-facing because of rounding.
        if (len > 0 && n[1] < -0.01f * len) down.insert(down.end(), {tris[t], tris[t + 1], tris[t + 2]});
    }
    if (down.empty()) return true;
    // A separate heightfield with the same bounds and cell sizes, so column x, z here matches
    // column x, z in solid and the walk below is undisturbed by spans added there.
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> ceilings(rcAllocHeightfield());
    const std::vector<unsigned char> areas(down.size() / 3, RC_NULL_AREA);
    if (!ceilings || !rcCreateHeightfield(&ctx, *ceilings, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
        !rcRasterizeTriangles(&ctx, verts, nverts, down.data(), areas.data(), static_cast<int>(areas.size()),
                              *ceilings, 0))
        return false;
    for (int z = 0; z < cfg.height; ++z)
        for (int x = 0; x < cfg.width; ++x)
            for (const rcSpan* c = ceilings->spans[x + z * cfg.width]; c; c = c->next)
            {
                // Finds the first solid span that starts above the underside. For an underside at
                // 0 to 1 and a roof at 30 to 31, a span from 0 to 30 is added and merges with
                // both. The column is read from its head each time because the previous addition
                // may have replaced its spans.
                const rcSpan* above = solid.spans[x + z * cfg.width];
                while (above && above->smin <= c->smax) above = above->next;
                // Nothing above means an open underside, which is left alone. The fill has the
                // null area, the lowest id, so merging with a walkable top keeps that top
                // walkable.
                if (above &&
                    !rcAddSpan(&ctx, solid, x, z, static_cast<unsigned short>(c->smin),
                               static_cast<unsigned short>(above->smin), RC_NULL_AREA, cfg.walkableClimb))
                    return false;
            }
    return true;
}

// Runs on a worker thread and writes only to its own locals. Each stage consumes the one before
// it, so the order of the Recast calls is fixed.
TileResult BuildTile(const Job& job, int tx, int ty, const std::vector<int>& tris)
{
    TileResult out;
    BuildContext ctx;
    rcConfig cfg = job.baseConfig;
    const float tileWorld = cfg.tileSize * cfg.cs;
    const float border = cfg.borderSize * cfg.cs;
    // The bounds include the border on both sides. With 64 cells of 0.25, a border of 6 cells and
    // an origin of 0, tile 1 spans 16 - 1.5 = 14.5 to 32 + 1.5 = 33.5, which is exactly 76 cells.
    cfg.bmin[0] = job.origin[0] + tx * tileWorld - border;
    cfg.bmin[1] = job.origin[1];
    cfg.bmin[2] = job.origin[2] + ty * tileWorld - border;
    cfg.bmax[0] = job.origin[0] + (tx + 1) * tileWorld + border;
    cfg.bmax[1] = job.maxY;
    cfg.bmax[2] = job.origin[2] + (ty + 1) * tileWorld + border;

    const float* verts = &job.vertices[0].x;
    const int nverts = static_cast<int>(job.vertices.size());
    const int ntris = static_cast<int>(tris.size() / 3);

    auto fail = [&](const char* step) {
        out.error = std::string(step) + (ctx.error.empty() ? "" : ": " + ctx.error);
        return out;
    };

    // Voxelise the tile and keep only spans an agent can stand on.
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("heightfield");
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    // Triangles that are too steep keep the null area but are still rasterised, so they block
    // movement without becoming floor.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
        return fail("rasterise");
    // Must come before the filters, which judge the open space above and beside each span;
    // otherwise they would still see the hollow inside of a solid.
    if (!FillSolids(ctx, cfg, verts, nverts, tris, *solid)) return fail("fill solids");
    // This filter can make spans walkable again, so it has to run before the ledge and headroom
    // filters or it would undo their work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compact heightfield");
    // Only the compact form is needed from here on. Dropping the voxels early lowers peak memory
    // while several tiles build at once.
    solid.reset();
    // Pulls the walkable area in by the agent's radius, so an agent whose centre follows the mesh
    // edge does not cut into walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erode");

    // Layer partitioning: about twice as fast as watershed per tile, without monotone's long slivers.
    if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea)) return fail("regions");

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("contours");
    if (cset->nconts == 0) return out; // nothing walkable in this tile

    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("polygon mesh");
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("detail mesh");
    if (pmesh->npolys == 0) return out;
    // Detour reserves index 0xffff as a null marker. Checking here gives a message that names the
    // remedy instead of the general tile data failure.
    if (pmesh->nverts >= 0xffff) return fail("too many vertices in one tile (lower tileSize)");

    // Span tops sit up to one cell above the geometry; centre the surface on that error.
    const float lift = cfg.ch * 0.5f;
    // Polygon vertices are stored as cell offsets from bmin, so moving bmin shifts them all;
    // detail vertices are world positions and must be moved one by one. The shifted bmin also
    // reaches the tile through params below.
    pmesh->bmin[1] -= lift;
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= lift;

    for (int i = 0; i < pmesh->npolys; ++i)
    {
        // The area has to be translated before the flags are derived: Recast's walkable id is 63,
        // and shifting a 32-bit value by that much is undefined.
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = NavMesh::WalkableArea;
        pmesh->flags[i] = AreaFlags(pmesh->areas[i]);
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Agent sizes are passed in world units from the settings, not as the rounded cell counts used
    // for voxelising.
    params.walkableHeight = job.s.agentHeight;
    params.walkableRadius = job.s.agentRadius;
    params.walkableClimb = job.s.agentClimb;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return fail("tile data");
    return out;
}
} // namespace

NavMeshPtr BuildNavMesh(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                        const NavMeshBuildSettings& settings, std::string& error)
{
    error = CheckInput(vertices, indices, settings);
    if (!error.empty()) return nullptr;

    Vector3 bmin(INFINITY), bmax(-INFINITY);
    // Bounds come from referenced vertices only, so stray unused ones do not enlarge the tile
    // grid.
    for (int i : indices)
    {
        bmin = glm::min(bmin, vertices[static_cast<size_t>(i)]);
        bmax = glm::max(bmax, vertices[static_cast<size_t>(i)]);
    }
    Job job{vertices, settings, BaseConfig(settings), {bmin.x, bmin.y, bmin.z}, bmax.y + settings.agentHeight, 0};
    const float tileWorld = settings.tileSize * settings.cellSize;
    // At least one tile per axis, since a shape with no extent along an axis would otherwise give
    // zero. A width of 40 with 16-unit tiles gives ceil(2.5) = 3.
    const int tilesX = std::max(1, static_cast<int>(std::ceil((bmax.x - bmin.x) / tileWorld)));
    const int tilesZ = std::max(1, static_cast<int>(std::ceil((bmax.z - bmin.z) / tileWorld)));
    job.tilesX = tilesX;
    const int tileCount = tilesX * tilesZ;
    int tileBits = 0;
    while ((1 << tileBits) < tileCount) ++tileBits;
    if (tileBits > kMaxTileBits)
    {
        error = "the geometry needs more than " + std::to_string(1 << kMaxTileBits) + " tiles (raise tileSize)";
        return nullptr;
    }

    // Each triangle goes to every tile whose bordered bounds its footprint touches.
    std::vector<std::vector<int>> bins(static_cast<size_t>(tileCount));
    const float border = job.baseConfig.borderSize * settings.cellSize;
    // Clamping keeps positions pushed past the grid by the border in the outermost tiles. With
    // 16-unit tiles and a 1.5 border, a triangle from x 15 to 15.5 is widened to 13.5 to 17 and
    // lands in tiles 0 and 1.
    auto tileOf = [&](float v, float origin, int count) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / tileWorld)), 0, count - 1);
    };
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
    {
        const Vector3& a = vertices[static_cast<size_t>(indices[t])];
        const Vector3& b = vertices[static_cast<size_t>(indices[t + 1])];
        const Vector3& c = vertices[static_cast<size_t>(indices[t + 2])];
        const Vector3 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
        const int x0 = tileOf(lo.x - border, bmin.x, tilesX), x1 = tileOf(hi.x + border, bmin.x, tilesX);
        const int z0 = tileOf(lo.z - border, bmin.z, tilesZ), z1 = tileOf(hi.z + border, bmin.z, tilesZ);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
            {
                // Bins are laid out row by row along x; the worker undoes this with i % tilesX and
                // i / tilesX.
                auto& bin = bins[static_cast<size_t>(z * tilesX + x)];
                bin.insert(bin.end(), {indices[t], indices[t + 1], indices[t + 2]});
            }
    }

    // Tiles are independent: build them on every core, then add them in a fixed order.
    std::vector<TileResult> results(static_cast<size_t>(tileCount));
    std::atomic<int> next{0};
    auto worker = [&] {
        // The atomic increment hands each index to exactly one worker, and a slow tile holds up
        // only the thread that is building it.
        for (int i = next++; i < tileCount; i = next++)
        {
            if (bins[static_cast<size_t>(i)].empty()) continue;
            // An exception leaving a thread function would end the process, so running out of
            // memory is turned into an ordinary tile error.
            try
            {
                results[static_cast<size_t>(i)] = BuildTile(job, i % tilesX, i / tilesX, bins[static_cast<size_t>(i)]);
            }
            catch (const std::bad_alloc&)
            {
                results[static_cast<size_t>(i)].error = "out of memory";
            }
        }
    };
    const int wanted = settings.threads > 0 ? settings.threads : UsableCores();
    // More threads than tiles would sit idle: 32 usable cores and 9 tiles give 9 threads.
    const int threadCount = std::clamp(wanted, 1, std::min(tileCount, 16));
    {
        // The calling thread works as well, so one thread fewer is started. Leaving this scope
        // joins them all, which is what makes results complete and readable below.
        std::vector<std::jthread> threads;
        for (int i = 1; i < threadCount; ++i) threads.emplace_back(worker);
        worker();
    }

    // Slots whose data went to the mesh have been set to null, so this never frees a tile twice.
    auto freeAll = [&] {
        for (TileResult& r : results) dtFree(r.data);
    };
    // Scanning in index order reports the same tile whatever the thread timing was.
    for (int i = 0; i < tileCount; ++i)
        if (!results[static_cast<size_t>(i)].error.empty())
        {
            error = "tile (" + std::to_string(i % tilesX) + ", " + std::to_string(i / tilesX) +
                    "): " + results[static_cast<size_t>(i)].error;
            freeAll();
            return nullptr;
        }

    NavMeshPtr mesh(dtAllocNavMesh());
    dtNavMeshParams params{};
    rcVcopy(params.orig, job.origin);
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    // Tile bits are the smallest power of two that fits, and polygons get the rest. Nine tiles
    // need 4 bits, leaving 2^18 polygons per tile; at the limit of 14 bits only 2^8 = 256 remain.
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    if (!mesh || dtStatusFailed(mesh->init(&params)))
    {
        error = "navmesh init failed";
        freeAll();
        return nullptr;
    }
    int added = 0;
    for (TileResult& r : results)
    {
        if (!r.data) continue;
        // A polygon index beyond maxPolys would not fit in its share of the reference bits and
        // would spill into the tile number.
        if (reinterpret_cast<const dtMeshHeader*>(r.data)->polyCount > params.maxPolys)
        {
            error = "too many polygons in one tile (lower tileSize)";
            freeAll();
            return nullptr;
        }
        // On failure the data is still ours, so freeAll releases it together with the tiles not
        // yet added, while the mesh releases those it already holds.
        if (dtStatusFailed(mesh->addTile(r.data, r.size, DT_TILE_FREE_DATA, 0, nullptr)))
        {
            error = "adding a tile failed";
            freeAll();
            return nullptr;
        }
        r.data = nullptr; // owned by the mesh now
        ++added;
    }
    if (added == 0)
    {
        error = "no walkable surface in the geometry";
        return nullptr;
    }
    return mesh;
}
} // namespace platform::detail
