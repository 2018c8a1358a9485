/*
 * Checks the navigation mesh itself: nearest-point queries, partial paths, rebuilding and clearing
 * under a live agent, rejected input, tiling and the on-disk store. Query tests use the mesh from
 * the fixture, and two of them replace it with geometry of their own. The build tests create their
 * own World, because they vary the input or need several worlds in turn over one data directory.
 * The mesh is reached through static NavMesh calls, so each build affects the agents already alive
 * as well as later queries.
 */
#include "tests/platform/navigation/NavFixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace platform;
using namespace platform::test;

TEST_F(NavTest, SamplePositionFindsTheNearestPointWithinTheRadius)
{
    struct Case
    {
        const char* what;
        Vector3 from;
        float radius;
        int mask;
        bool hit;
        Vector3 nearest;
    };
    // Expected points keep the 0.5 m radius from edges: the floor ends at 10, so its mesh ends
    // near 9.5, and the wall's north face at 0.3 gives 0.8. From x = 11 that edge is 1.5 m away,
    // which a radius of 2 reaches and 1.2 does not. In the pillar the east side is about 2 m off,
    // north and south about 2.5, and the strip to the west is too narrow to stand on.
    const Case cases[] = {
        {"above the floor", {3, 1, 5}, 2, NavMesh::AllAreas, true, {3, 0, 5}},
        {"past the floor's edge", {11, 0, 5}, 2, NavMesh::AllAreas, true, {9.5f, 0, 5}},
        {"inside the wall, nearer its north face", {2, 0.1f, 0.15f}, 2, NavMesh::AllAreas, true, {2, 0, 0.8f}},
        {"inside the pillar, nearest its east face", {-7.5f, 0, 7}, 3, NavMesh::AllAreas, true, {-5.4f, 0, 7}},
        {"too high for the radius", {3, 3, 5}, 2, NavMesh::AllAreas, false, {}},
        {"outside by a little", {11, 0, 5}, 1.2f, NavMesh::AllAreas, false, {}},
        {"walkable area masked out", {3, 0, 5}, 2, ~(1 << NavMesh::WalkableArea), false, {}},
    };
    for (const Case& c : cases)
    {
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.from, hit, c.radius, c.mask), c.hit) << c.what;
        EXPECT_EQ(hit.hit, c.hit) << c.what;
        // On a miss only the two flags are checked; the other fields of the hit are not relied on.
        if (!c.hit) continue;
        EXPECT_NEAR(hit.position.y, c.nearest.y, kSurfaceTolerance) << c.what;
        // Height and plan position are judged apart because their tolerances differ: about 5 cm
        // vertically, but 0.3 m where a mesh edge decides the point.
        EXPECT_NEAR(glm::length(Vector2(hit.position.x, hit.position.z) - Vector2(c.nearest.x, c.nearest.z)), 0,
                    kEdgeTolerance)
            << c.what << ": " << hit.position.x << ", " << hit.position.z;
        EXPECT_NEAR(hit.distance, glm::length(hit.position - c.from), 1e-4f) << c.what;
        EXPECT_LE(hit.distance, c.radius) << c.what;
    }
}

TEST_F(NavTest, PathToAnUnreachableIslandIsPartial)
{
    // A raised platform nobody can climb onto.
    Soup s = WalledFloor();
    // The floor ends at x = 10 and this box starts at 12 with its top at 3 m, so both a gap and a
    // climb cut it off.
    s.Box({12, 0, -2}, {16, 3, 2});
    ASSERT_TRUE(NavMesh::Build(s.vertices, s.indices));
    NavMeshPath path;
    // An unreachable goal still counts as success. Callers must read the status to learn that the
    // path stops short.
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {14, 3, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    EXPECT_LT(path.corners.back().x, 10.0f) << "ends on the floor nearest the island";

    NavMeshAgent& agent = Spawn({0, 0, -5});
    ASSERT_TRUE(agent.SetDestination({14, 3, 0}));
    EXPECT_NEAR(agent.RemainingDistance(), PathLength(path.corners), 0.05f);
    // The remaining distance is measured to the end of the partial path, so it reaches zero
    // although the goal itself is never reached.
    EXPECT_TRUE(world.RunUntil([&] { return agent.RemainingDistance() < 0.05f; }, 20));
    EXPECT_LT(agent.NextPosition().x, 10.0f);
}

TEST_F(NavTest, RebuildPlacesAgentsAgainAndClearTakesThemOff)
{
    NavMeshAgent& agent = Spawn({5, 0, 5});
    ASSERT_TRUE(agent.SetDestination({-5, 0, 5}));

    Soup shifted;
    shifted.Floor(-10, 3, 10, 10, 0.5f); // the floor is now higher and shorter
    // Built while the agent is alive and has a path. Its position and its goal both lie over the
    // new floor, and the checks follow without a frame, so the build itself must lift the agent to
    // 0.5 and keep the path.
    ASSERT_TRUE(NavMesh::Build(shifted.vertices, shifted.indices));
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_NEAR(agent.NextPosition().y, 0.5f, kSurfaceTolerance);
    EXPECT_TRUE(agent.HasPath());

    // Unlike a rebuild, clearing leaves nothing to stand on, so the agent loses its path along
    // with its place.
    NavMesh::Clear();
    EXPECT_FALSE(NavMesh::IsBuilt());
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 5}, hit, 5, NavMesh::AllAreas));
    world.RunFrames(2); // agents off the mesh are left alone
}

TEST(NavBuild, BadInputFailsWithALoggedErrorAndNoMesh)
{
    World world;
    const Soup good = WalledFloor();
    struct Case
    {
        const char* what;
        std::vector<Vector3> vertices;
        std::vector<int> indices;
        NavMeshBuildSettings settings;
    };
    NavMeshBuildSettings tinyTiles;
    tinyTiles.tileSize = 4;
    Soup wallsOnly;
    // A single upright quad in the plane z = 0: valid triangles, but no surface flat enough to
    // walk on.
    wallsOnly.Quad({0, 0, 0}, {0, 2, 0}, {4, 2, 0}, {4, 0, 0});
    const Case cases[] = {
        {"no triangles", good.vertices, {}, {}},
        {"index past the vertices", good.vertices, {0, 1, 999}, {}},
        {"not whole triangles", good.vertices, {0, 1}, {}},
        {"non-finite vertex", {{0, 0, 0}, {NAN, 0, 1}, {1, 0, 0}}, {0, 1, 2}, {}},
        {"settings out of range", good.vertices, good.indices, tinyTiles},
        {"nothing walkable", wallsOnly.vertices, wallsOnly.indices, {}},
    };
    for (const Case& c : cases)
    {
        // Every case starts from a good mesh, so IsBuilt turning false shows that a failed build
        // also drops the previous one. Clearing the log afterwards keeps an earlier case's error
        // from satisfying this one.
        ASSERT_TRUE(NavMesh::Build(good.vertices, good.indices));
        world.Log().Clear();
        EXPECT_FALSE(NavMesh::Build(c.vertices, c.indices, c.settings)) << c.what;
        EXPECT_FALSE(NavMesh::IsBuilt()) << c.what;
        EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "NavMesh: build failed")) << c.what;
    }
}

TEST(NavBuild, TilesJoinIntoOneWalkableSurface)
{
    World world;
    Soup s;
    s.Floor(-50, -50, 50, 50);
    NavMeshBuildSettings settings;
    settings.tileSize = 32; // 9.6 m tiles: an 11 x 11 grid
    ASSERT_TRUE(NavMesh::Build(s.vertices, s.indices, settings));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-45, 0, -45}, {45, 0, 45}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // The diagonal is about 127.3 m. Tiles that failed to join would break the path or bend it,
    // and the 0.5 m margin leaves little room for a detour.
    EXPECT_NEAR(PathLength(path.corners), std::sqrt(2.0f) * 90, 0.5f) << "straight across the seams";
}

namespace
{
std::vector<std::filesystem::path> StoredMeshes(const std::string& dataDir)
{
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // With the error code, a directory that cannot be opened yields an empty list instead of an
    // exception, so the size checks fail cleanly.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(dataDir) / "navmesh", ec))
        out.push_back(e.path());
    return out;
}

/// The corners of a path around the wall, the mesh's fingerprint for these tests.
std::vector<Vector3> PathAroundTheWall()
{
    NavMeshPath path;
    NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path);
    return path.corners;
}
} // namespace

TEST(NavBuild, BuiltMeshesAreStoredByInputAndBadStoredFilesAreBuiltAgain)
{
    const std::string dir = MakeTempDir();
    const Soup s = WalledFloor();
    World::Settings shared;
    shared.dataDir = dir;
    // Each call is a fresh World over the same data directory, so only files carry over. A failed
    // ASSERT leaves just this lambda, skipping the check but not the rest of the test.
    const auto run = [&](auto&& check)
    {
        World world(shared);
        ASSERT_TRUE(NavMesh::Build(s.vertices, s.indices));
        check(world);
    };
    std::vector<Vector3> built;
    run([&](World&) { built = PathAroundTheWall(); });
    // Guards the comparisons below: with an empty or straight path, equal results would say little
    // about the mesh.
    ASSERT_GT(built.size(), 2u) << "the path goes around the wall";
    ASSERT_EQ(StoredMeshes(dir).size(), 1u);
    const std::filesystem::path file = StoredMeshes(dir).front();
    const auto goodSize = std::filesystem::file_size(file);

    // An intact file must be accepted silently and give exactly the same corners.
    run([&](World& world) {
        EXPECT_EQ(PathAroundTheWall(), built);
        EXPECT_FALSE(world.Log().Contains("unusable"));
    });

    // Damaged files, each found out and replaced by a fresh build of the same mesh.
    const std::vector<std::function<void()>> damage = {
        [&] { std::filesystem::resize_file(file, goodSize / 2); },
        [&] {
            // Opening for both reading and writing keeps the contents, where writing alone would
            // truncate them. One byte is overwritten 100 bytes before the end, so the size stays
            // right and only a check of the content can notice.
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(goodSize - 100));
            f.put('\x5a');
        },
        [&] { std::ofstream(file, std::ios::trunc) << "not a navmesh"; },
    };
    for (size_t i = 0; i < damage.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Done between worlds, on the file the previous round has rewritten, so each kind of
        // damage is tested alone.
        damage[i]();
        run([&](World& world) {
            EXPECT_TRUE(world.Log().Contains(LogLevel::Warning, "unusable"));
            EXPECT_EQ(PathAroundTheWall(), built);
        });
        // For the shortened and the overwritten file this shows that a full one was written back.
        // The changed byte never altered the size, so there the logged warning carries the check.
        EXPECT_EQ(std::filesystem::file_size(file), goodSize);
    }

    // Other settings are other input: a second file.
    {
        World world(shared);
        NavMeshBuildSettings narrow;
        // The geometry is unchanged, so a second file can only come from the settings being part
        // of what identifies a stored mesh.
        narrow.agentRadius = 0.3f;
        ASSERT_TRUE(NavMesh::Build(s.vertices, s.indices, narrow));
    }
    EXPECT_EQ(StoredMeshes(dir).size(), 2u);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
