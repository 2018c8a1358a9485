// Cost of one gameplay frame, headless: the game's services, the gameplay scene with its
// user-interface and city scenes, the hero running and turning under scripted input, the camera
// rig orbiting. Probe systems bracket the engine's phases to split the frame by subsystem.
#include "bench/support/FrameSplit.h"
#include "bench/support/GameplayBoot.h"
#include "tests/support/World.h"
#include "player/CharacterController.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Transform.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace platform;

namespace
{
// A phone's frame at 60 frames per second.
constexpr float kFrame = 1.0f / 60.0f;
// The hero's running speed. [Units: m/s]
constexpr double kRunSpeed = 5;
using Clock = std::chrono::steady_clock;
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string dataDir = platform::test::MakeTempDir();
    int rc = 0;
    {
        EngineConfig config;
        config.headless = true;
        config.fixedFrameTime = kFrame;
        config.dataDir = dataDir;
        Engine engine(config);
        bench::AddProbes(engine);
        auto* hero = bench::BootGameplay(engine, "bench_frame");
        if (!hero) return 1;
        bench::RunInCircles();
        for (int i = 0; i < 60; ++i) engine.Frame();

        long frames = 0;
        double frameMs = 0;
        double ran = 0; // [Units: m]
        Transform& heroTransform = hero->transform();
        std::array<double, bench::kSubsystemCount> totals{};
        benchmark::RegisterBenchmark("gameplay_frame",
                                     [&](benchmark::State& state) {
                                         bench::FrameSplit::Get().Reset();
                                         long n = 0;
                                         Vector3 last = heroTransform.Position();
                                         const Clock::time_point start = Clock::now();
                                         for (auto _ : state)
                                         {
                                             engine.Frame();
                                             ++n;
                                             ran += glm::length(heroTransform.Position() - last);
                                             last = heroTransform.Position();
                                         }
                                         frameMs = std::chrono::duration<double, std::milli>(Clock::now() - start)
                                                       .count() /
                                                   static_cast<double>(n);
                                         frames = n;
                                         totals = bench::FrameSplit::Get().Totals();
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3000);
        benchmark::RunSpecifiedBenchmarks();

        // Half his running speed at least, on the ground: a hero stuck on a wall costs less.
        if (frames == 0 || !hero->m_IsGrounded || ran < 0.5 * kRunSpeed * kFrame * static_cast<double>(frames))
        {
            std::fprintf(stderr, "bench_frame: the hero did not run (%.0f m in %ld frames)\n", ran, frames);
            rc = 1;
        }
        else
        {
            std::printf("INFO hero ran %.0f m to (%.1f, %.1f, %.1f) in %ld frames\n", ran, heroTransform.Position().x,
                        heroTransform.Position().y, heroTransform.Position().z, frames);
            std::printf("RESULT frame_ms %.4f ms\n", frameMs);
            for (size_t s = 0; s < bench::kSubsystemCount; ++s)
                std::printf("RESULT frame_ms_%s %.4f ms\n", bench::kSubsystemNames[s],
                            totals[s] / static_cast<double>(frames));
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return rc;
}
