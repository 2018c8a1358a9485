// Navmesh build time for a city-sized block grid, and the per-agent frame cost of 100 agents
// chasing targets that keep moving across it (each agent re-targets every frame).
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

using namespace platform;

namespace
{
constexpr float kCitySize = 400;  // m, centred on the origin
constexpr float kBlockPitch = 50; // m: a 40 m block and a 10 m street
constexpr float kBlock = 40;
constexpr int kAgents = 100;
constexpr float kFrame = 1.0f / 30.0f;
constexpr float kTargetSpeed = 4; // m/s, faster than an agent so chases stay long

struct Soup
{
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    // Takes the corners in order round the face, so that (b - a) x (c - a) points out of the
    // solid, or up for the ground. The face splits along a-c: with 8 vertices present, the
    // triangles are 8, 9, 10 and 8, 10, 11.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d)
    {
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    /// Closed, like a box collider's triangles: the bottom face makes the inside solid.
    void Box(Vector3 lo, Vector3 hi)
    {
        Quad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z});
        Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z});
        Quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z});
        Quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z});
        Quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z});
        Quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});
    }
};

/// Streets around raised sidewalk blocks, each with four towers of varied height and street furniture.
Soup City()
{
    Soup s;
    // The fixed seed gives the same city on each call, so both thread settings build the same
    // input.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> height(8, 60), along(2, kBlock - 2);
    const float h = kCitySize / 2;
    s.Quad({-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h});
    // Starts at -195 and stops at 155, giving eight blocks on each axis, 64 in all, with 10 m
    // streets between them and 5 m strips at the city's edge.
    for (float bx = -h + 5; bx + kBlock <= h; bx += kBlockPitch)
        for (float bz = -h + 5; bz + kBlock <= h; bz += kBlockPitch)
        {
            s.Box({bx, 0, bz}, {bx + kBlock, 0.15f, bz + kBlock}); // sidewalk, one step up
            for (int i = 0; i < 4; ++i)
            {
                // The low bit of i picks the column and the high bit the row. Towers cover 4 to 18
                // m and 22 to 36 m of the block, which leaves 4 m lanes between and around them.
                const float x = bx + 4 + (i % 2) * 18, z = bz + 4 + (i / 2) * 18;
                s.Box({x, 0.15f, z}, {x + 14, height(rng), z + 14});
            }
            for (int i = 0; i < 6; ++i) // benches and bins along the kerb
            {
                // Covers 1 to 1.6 m from the block's edge, clear of the towers, which begin at 4
                // m. Pieces may overlap one another.
                const float x = bx + along(rng), z = bz + 1;
                s.Box({x, 0.15f, z}, {x + 1, 1.0f, z + 0.6f});
            }
        }
    return s;
}

double g_buildMs = 0;
double g_buildOneThreadMs = 0;
double g_usPerAgent = 0;
// Stays at -1 if BM_Chase does not run, which makes main report failure.
int g_chasing = -1;

struct TempEngine
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "aegis-bench-navigation";
    std::unique_ptr<Engine> engine;
    TempEngine()
    {
        EngineConfig config;
        config.fixedFrameTime = kFrame;
        config.dataDir = dir.string();
        engine = std::make_unique<Engine>(config);
        // The log switch is global, so the destructor has to turn it on again.
        Log::SetEnabled(false);
    }
    ~TempEngine()
    {
        // The engine goes first, because the directory removed below is its data directory.
        engine.reset();
        Log::SetEnabled(true);
        std::filesystem::remove_all(dir);
    }
};

/// Builds the city's navmesh with `threads` tile builders (0: every core).
void BM_Build(benchmark::State& state)
{
    TempEngine temp;
    // Made once outside the timed loop, so only the navmesh build is measured.
    const Soup city = City();
    NavMeshBuildSettings settings;
    settings.threads = static_cast<int>(state.range(0));
    double totalMs = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        if (!NavMesh::Build(city.vertices, city.indices, settings)) state.SkipWithError("build failed");
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    (settings.threads == 1 ? g_buildOneThreadMs : g_buildMs) = totalMs / static_cast<double>(state.iterations());
    // Each block has 11 boxes of 12 triangles: 64 x 132 plus 2 for the ground makes 8450.
    state.counters["triangles"] = static_cast<double>(city.indices.size() / 3);
}
// Runs with every core first and then with one thread; main prints both averages.
BENCHMARK(BM_Build)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

/// Walks a fixed loop of street corners; precomputed so the timed frames cost only navigation.
struct Target : Component
{
    std::vector<Vector3> route;
    size_t next = 1;
    void Update() override
    {
        float step = kTargetSpeed * kFrame;
        Vector3 at = transform().Position();
        // Spends the whole step even across a corner. With 0.133 m to go and a corner 0.05 m away,
        // the target reaches the corner and uses the other 0.083 m on the next leg, so its speed
        // stays constant.
        while (step > 0)
        {
            const Vector3 to = route[next];
            const float d = glm::length(to - at);
            if (d > step)
            {
                at += (to - at) * (step / d);
                break;
            }
            at = to;
            step -= d;
            // After the last corner the target heads straight for the first one; that closing leg
            // is not a planned path.
            next = (next + 1) % route.size();
        }
        transform().SetPosition(at);
    }
};

// Sets a new destination on every update, so the agent has to keep up with a goal that moves each
// frame.
struct Chaser : Component
{
    Ref<Transform> target;
    Ref<NavMeshAgent> agent;
    void Update() override { agent->SetDestination(target->Position()); }
};

// Draws random points until one lies within reach of the navmesh and below 1 m, which admits the
// streets and the 0.15 m sidewalks. The navmesh must already be built, because there is no limit
// on the number of tries.
Vector3 RandomStreetPoint(std::mt19937& rng)
{
    std::uniform_real_distribution<float> coord(-kCitySize / 2 + 1, kCitySize / 2 - 1);
    for (;;)
    {
        NavMeshHit hit;
        if (NavMesh::SamplePosition({coord(rng), 0, coord(rng)}, hit, 3, NavMesh::AllAreas) && hit.position.y < 1)
            return hit.position;
    }
}

// Joins up to six planned legs into one list of corners. Each leg starts where the last successful
// one ended, and a leg without a path is dropped.
std::vector<Vector3> Route(std::mt19937& rng)
{
    std::vector<Vector3> route{RandomStreetPoint(rng)};
    for (int leg = 0; leg < 6; ++leg)
    {
        NavMeshPath path;
        if (!NavMesh::CalculatePath(route.back(), RandomStreetPoint(rng), NavMesh::AllAreas, path)) continue;
        // Skips the path's first corner, which is the point already at the end of the route.
        route.insert(route.end(), path.corners.begin() + 1, path.corners.end());
    }
    return route;
}

void BM_Chase(benchmark::State& state)
{
    TempEngine temp;
    const Soup city = City();
    // Must come before Boot: loading the scene samples this navmesh and plans the routes on it.
    NavMesh::Build(city.vertices, city.indices);
    // One generator serves all the routes and starting points in turn, so changing the order of
    // the draws changes the positions that follow.
    std::mt19937 rng(11);
    SceneManager::Register("Chase", 0, [&] {
        for (int i = 0; i < kAgents; ++i)
        {
            GameObject& t = GameObject::Create("target");
            Target& target = t.AddComponent<Target>();
            // All planning for the targets happens here, during loading, which leaves only
            // straight-line movement for the timed frames.
            target.route = Route(rng);
            t.transform().SetPosition(target.route.front());
            GameObject& a = GameObject::Create("chaser");
            a.transform().SetPosition(RandomStreetPoint(rng));
            NavMeshAgent& agent = a.AddComponent<NavMeshAgent>();
            agent.SetStoppingDistance(2);
            Chaser& chaser = a.AddComponent<Chaser>();
            chaser.target = &t.transform();
            chaser.agent = &agent;
        }
    });
    temp.engine->Boot();
    // Thirty frames are one second of game time.
    for (int i = 0; i < 30; ++i) temp.engine->Frame(); // first plans and speed-up

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) temp.engine->Frame();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    // Divides whole engine frames by the agent count, so the figure also carries the targets'
    // movement and the engine's overhead.
    g_usPerAgent = us / static_cast<double>(state.iterations()) / kAgents;
    state.counters["us_per_agent"] = g_usPerAgent;
    // A figure for idle agents would flatter the cost: show how many are still chasing.
    int chasing = 0;
    // A snapshot after the last timed frame: an agent counts if it has a path and moves faster
    // than 1 m/s, so one resting within its 2 m stopping distance does not.
    for (const NavMeshAgent* agent : FindObjectsOfType<NavMeshAgent>())
        if (agent->HasPath() && glm::length(agent->Velocity()) > 1) ++chasing;
    state.counters["chasing"] = chasing;
    g_chasing = chasing;
}
BENCHMARK(BM_Chase)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("INFO %d of %d agents still chasing\n", g_chasing, kAgents);
    std::printf("RESULT nav_us_per_agent %.2f us\n", g_usPerAgent);
    std::printf("RESULT navmesh_build_ms %.1f ms\n", g_buildMs);
    std::printf("RESULT navmesh_build_ms_one_thread %.1f ms\n", g_buildOneThreadMs);
    // Agents that stopped chasing would make the per-agent figure flatter.
    if (g_chasing < kAgents * 9 / 10)
    {
        std::fprintf(stderr, "bench_navigation: only %d of %d agents were chasing\n", g_chasing, kAgents);
        return 1;
    }
    return 0;
}
