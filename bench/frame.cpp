// Cost of one gameplay frame, headless: the game's services, the gameplay scene with its
// user-interface and city scenes, the hero running and turning under scripted input, the camera
// rig orbiting; then the same with the hero boosting in circles high over the city. Probe systems
// bracket the engine's phases to split the frame by subsystem.
#include "bench/support/FrameSplit.h"
#include "bench/support/GameplayBoot.h"
#include "bench/support/ThugCrowd.h"
#include "support/World.h"
#include "player/CharacterController.h"

#include "ai/AIController.h"

#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Transform.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <vector>
#include <string>

using namespace platform;

namespace
{
// A phone's frame at 60 frames per second.
constexpr float kFrame = 1.0f / 60.0f;
// The hero's running speed. [Units: m/s]
constexpr double kRunSpeed = 5;
// Climbing this long before the flight is measured takes the hero above every tower. [Units: s]
constexpr int kClimbFrames = 6 * 60;
using Clock = std::chrono::steady_clock;
// Thugs fighting the hero: the crowds measured, settling before and measured frames each. The
// 50 and 200 runs give the growth of the cost with the crowd.
constexpr int kCrowds[] = {30, 100, 50, 200};
constexpr int kCrowdSettle = 120;
constexpr int kCrowdFrames = 600;

struct CrowdRun
{
    double frameMs = 0;
    int fighting = 0;
};

struct Run
{
    long frames = 0;
    double frameMs = 0;
    /// [Units: m]
    double travelled = 0;
    std::array<double, bench::kSubsystemCount> totals{};
    /// Set when the hero was not doing what the run is about.
    bool off = false;
};

/// Registers a benchmark of 3000 frames: `setup` first (not timed), then the frames; `check` runs
/// after each frame and marks the run off when it returns false.
void Measure(const char* name, Engine& engine, const Transform& hero, Run& run, std::function<void()> setup,
             std::function<bool()> check)
{
    benchmark::RegisterBenchmark(name,
                                 [&engine, &hero, &run, setup, check](benchmark::State& state) {
                                     setup();
                                     bench::FrameSplit::Get().Reset();
                                     long n = 0;
                                     Vector3 last = hero.Position();
                                     const Clock::time_point start = Clock::now();
                                     for (auto _ : state)
                                     {
                                         engine.Frame();
                                         ++n;
                                         run.travelled += glm::length(hero.Position() - last);
                                         last = hero.Position();
                                         if (!check()) run.off = true;
                                     }
                                     run.frameMs =
                                         std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
                                         static_cast<double>(n);
                                     run.frames = n;
                                     run.totals = bench::FrameSplit::Get().Totals();
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3000);
}

/// Takes off, climbs above the towers and boosts round a wide circle, the camera turning with him.
void BoostInCircles(Engine& engine)
{
    Input::Script().Release("Horizontal");
    Input::Script().Release("Vertical");
    Input::Script().Press("Fly");
    for (int i = 0; i < 10; ++i) engine.Frame();
    Input::Script().Hold("FlyUp");
    for (int i = 0; i < kClimbFrames; ++i) engine.Frame();
    Input::Script().Release("FlyUp");
    Input::Script().Hold("Vertical", 1);
    Input::Script().Hold("Mouse X", 1);
    Input::Script().Hold("Run");
    for (int i = 0; i < 60; ++i) engine.Frame();
}

/// Thugs fighting the hero on the ground, in a gameplay of their own: each crowd is spawned
/// around the running hero, settles, then its frames are timed. False when a crowd stood still.
bool MeasureCrowds(CrowdRun (&runs)[std::size(kCrowds)])
{
    const std::string dataDir = platform::test::MakeTempDir();
    bool moved = true;
    {
        Engine engine({.fixedFrameTime = kFrame, .dataDir = dataDir});
        bench::AddProbes(engine);
        auto* hero = bench::BootGameplay(engine, "bench_frame");
        if (!hero) return false;
        bench::MakeUndying(*hero);
        bench::RunInCircles();
        for (int i = 0; i < 60; ++i) engine.Frame();
        std::mt19937 rng(7);
        for (size_t c = 0; c < std::size(kCrowds); ++c)
        {
            std::vector<Ref<game::AIController>> crowd = bench::SpawnThugCrowd(kCrowds[c], hero->transform(), rng);
            std::vector<Vector3> start;
            for (const Ref<game::AIController>& t : crowd) start.push_back(t->transform().Position());
            for (int i = 0; i < kCrowdSettle; ++i) engine.Frame();
            const Clock::time_point t0 = Clock::now();
            for (int i = 0; i < kCrowdFrames; ++i) engine.Frame();
            runs[c].frameMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / kCrowdFrames;
            runs[c].fighting = bench::ThugsOnTheMove(crowd, start, hero->transform());
            std::printf("INFO crowd %d: %d thugs after the hero\n", kCrowds[c], runs[c].fighting);
            // A crowd that stood still would flatter the figure.
            if (runs[c].fighting < kCrowds[c] * 8 / 10)
            {
                std::fprintf(stderr, "bench_frame: only %d of %d thugs went after the hero\n", runs[c].fighting,
                             kCrowds[c]);
                moved = false;
            }
            for (Ref<game::AIController>& old : crowd)
                if (old) Destroy(old->gameObject());
            engine.Frame();
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return moved;
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string dataDir = platform::test::MakeTempDir();
    int rc = 0;
    {
        Engine engine({.fixedFrameTime = kFrame, .dataDir = dataDir});
        bench::AddProbes(engine);
        auto* hero = bench::BootGameplay(engine, "bench_frame");
        if (!hero) return 1;
        bench::RunInCircles();
        for (int i = 0; i < 60; ++i) engine.Frame();

        const Ref<game::CharacterController> body = hero;
        Run ground, flight;
        bool ranOnGround = false;
        Measure("gameplay_frame", engine, hero->transform(), ground, [] {}, [] { return true; });
        // Boosting: every step casts the centre dodge ray, and nothing up here makes him dodge.
        Measure(
            "flight_frame", engine, hero->transform(), flight,
            [&] {
                ranOnGround = body && body->m_IsGrounded;
                BoostInCircles(engine);
            },
            [body] { return body && body->Fly() && body->Boost() && body->_canflyDodge; });
        benchmark::RunSpecifiedBenchmarks();

        // Half his running speed at least, on the ground: a hero stuck on a wall costs less.
        if (ground.frames == 0 || !ranOnGround ||
            ground.travelled < 0.5 * kRunSpeed * kFrame * static_cast<double>(ground.frames))
        {
            std::fprintf(stderr, "bench_frame: the hero did not run (%.0f m in %ld frames)\n", ground.travelled,
                         ground.frames);
            return 1;
        }
        std::printf("INFO hero ran %.0f m in %ld frames\n", ground.travelled, ground.frames);
        std::printf("RESULT frame_ms %.4f ms\n", ground.frameMs);
        for (size_t s = 0; s < bench::kSubsystemCount; ++s)
            std::printf("RESULT frame_ms_%s %.4f ms\n", bench::kSubsystemNames[s],
                        ground.totals[s] / static_cast<double>(ground.frames));

        const double boostSpeed = hero->m_FlyBoostMoveSpeed;
        if (flight.off || flight.travelled < 0.5 * boostSpeed * kFrame * static_cast<double>(flight.frames))
        {
            std::fprintf(stderr, "bench_frame: the hero did not boost clear of the city (%.0f m in %ld frames%s)\n",
                         flight.travelled, flight.frames, flight.off ? ", landed, stopped or dodged" : "");
            rc = 1;
        }
        else
        {
            const Vector3 p = hero->transform().Position();
            std::printf("INFO hero boosted %.0f m to (%.1f, %.1f, %.1f) in %ld frames\n", flight.travelled, p.x, p.y,
                        p.z, flight.frames);
            std::printf("RESULT frame_ms_flight %.4f ms\n", flight.frameMs);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);

    CrowdRun crowds[std::size(kCrowds)];
    if (!MeasureCrowds(crowds)) rc = 1;
    std::printf("RESULT frame_ms_30 %.4f ms\n", crowds[0].frameMs);
    std::printf("RESULT frame_ms_100 %.4f ms\n", crowds[1].frameMs);
    std::printf("RESULT frame_scaling_200_over_50 %.2f x\n",
                crowds[2].frameMs > 0 ? crowds[3].frameMs / crowds[2].frameMs : 0);
    return rc;
}
