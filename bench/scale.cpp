// How the frame grows with a crowd: N of the game's street thugs chase the running hero through
// the real city, headless, with everything a thug carries (root-motion body, ground probe, a
// planning-only navigation agent, sight, head aim, combat). Ground probes and sight rays are
// charged to physics, the rest of their frame code to logic.
#include "bench/support/FrameSplit.h"
#include "bench/support/GameplayBoot.h"
#include "bench/support/ThugCrowd.h"
#include "support/World.h"
#include "ai/AIController.h"
#include "player/CharacterController.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace
{
// Runs one benchmark per crowd size in a single engine, with the same hero throughout. Each
// benchmark replaces the previous crowd, lets the new one settle and then times every frame
// itself, adding up the hero's path and a hash of all poses on the way. The results go into one
// Figures entry per size. After all runs main checks that hero and crowd really moved, then prints
// the figures and how the cost grows from 50 to 200.
constexpr float kFrame = 1.0f / 60.0f;
// The growth figure at the end of main picks 50 and 200 by their positions 3 and 5, so a change
// here must be carried over there.
constexpr std::array kCrowds{0, 10, 30, 50, 100, 200};
// 2 s of game time to settle, then 10 s measured.
constexpr int kSettleFrames = 120;
constexpr int kMeasuredFrames = 600;
// The hero's running speed; a crowd in his way may slow him, but he must keep going. [Units: m/s]
constexpr float kHeroRunSpeed = 5;

using Clock = std::chrono::steady_clock;

// Starts at zero and is added to in the frame loop, so an entry is meant for one run of its
// benchmark.
struct Figures
{
    double meanMs = 0, p95Ms = 0;
    std::array<double, bench::kSubsystemCount> subsystemMs{};
    double heroRan = 0; // [Units: m]
    int chasing = 0;    // thugs that closed in on the hero or kept moving
    /// Hash of every measured frame's hero and thug poses: a change that is only meant to be faster
    /// must leave it as it was.
    uint64_t poseDigest = 1469598103934665603ull;
};

// Mixes in byte by byte in the manner of FNV-1a. The order of the calls changes the result, and so
// does the smallest difference in a float, even 0 against -0.
void Fold(uint64_t& digest, const Matrix4& pose)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&pose);
    for (size_t i = 0; i < sizeof pose; ++i) digest = (digest ^ bytes[i]) * 1099511628211ull;
}

// Sorts its own copy, so the caller's frame order stays. For 600 values and q = 0.95 it takes
// index 570; the min keeps q = 1 inside the array.
double Percentile(std::vector<double> v, double q)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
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
        game::CharacterController* heroController = bench::BootGameplay(engine, "bench_scale");
        if (!heroController) return 1;
        Transform& hero = heroController->transform();
        bench::MakeUndying(*heroController);
        bench::RunInCircles();
        for (int i = 0; i < 60; ++i) engine.Frame();

        // The fixed seed makes runs repeatable. One generator serves all sizes in turn, so leaving
        // out a size changes the draws, and with them the digests, of the later ones.
        std::mt19937 rng(7);
        std::vector<Ref<game::AIController>> crowd;
        std::array<Figures, kCrowds.size()> figures{};
        for (size_t c = 0; c < kCrowds.size(); ++c)
        {
            const int n = kCrowds[c];
            // n and c are copied because the loop is over when the benchmark runs; the rest is
            // captured by reference and lives in main.
            benchmark::RegisterBenchmark(("scale_frame/" + std::to_string(n)).c_str(),
                                         [&, n, c](benchmark::State& state) {
                                             // Without this the crowds would add up: 10 and 30
                                             // thugs would be measured as 40.
                                             for (Ref<game::AIController>& old : crowd)
                                                 if (old) Destroy(old->gameObject());
                                             crowd.clear();
                                             engine.Frame();
                                             crowd = bench::SpawnThugCrowd(n, hero, rng);
                                             for (int i = 0; i < kSettleFrames; ++i) engine.Frame();

                                             std::vector<Vector3> start;
                                             for (const Ref<game::AIController>& t : crowd) start.push_back(t->transform().Position());
                                             std::vector<double> frameMs;
                                             frameMs.reserve(kMeasuredFrames);
                                             Figures& f = figures[c];
                                             Vector3 last = hero.Position();
                                             // Drops what the settling frames have charged, so the
                                             // totals cover the measured frames only.
                                             bench::FrameSplit::Get().Reset();
                                             for (auto _ : state)
                                             {
                                                 const Clock::time_point t0 = Clock::now();
                                                 engine.Frame();
                                                 // Each frame is timed separately because the
                                                 // percentile needs single values. The clock is read
                                                 // before the hashing below, which therefore stays
                                                 // out of these times.
                                                 frameMs.push_back(
                                                     std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                                                 // Adds up the path frame by frame; the distance from
                                                 // start to end would say little about a hero who
                                                 // runs in circles.
                                                 f.heroRan += glm::length(hero.Position() - last);
                                                 last = hero.Position();
                                                 Fold(f.poseDigest, hero.LocalToWorldMatrix());
                                                 // A thug that no longer exists is skipped, which
                                                 // also changes the digest.
                                                 for (const Ref<game::AIController>& t : crowd)
                                                     if (t) Fold(f.poseDigest, t->transform().LocalToWorldMatrix());
                                             }
                                             const double frames = static_cast<double>(frameMs.size());
                                             for (double ms : frameMs) f.meanMs += ms / frames;
                                             f.p95Ms = Percentile(frameMs, 0.95);
                                             for (size_t s = 0; s < bench::kSubsystemCount; ++s)
                                                 f.subsystemMs[s] = bench::FrameSplit::Get().Totals()[s] / frames;
                                             // Compares the thugs with their positions after
                                             // settling, so the way they came before that does not
                                             // count.
                                             f.chasing = bench::ThugsOnTheMove(crowd, start, hero);
                                             state.counters["chasing"] = f.chasing;
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(kMeasuredFrames);
        }
        benchmark::RunSpecifiedBenchmarks();

        for (size_t c = 0; c < kCrowds.size(); ++c)
        {
            const Figures& f = figures[c];
            const int n = kCrowds[c];
            std::printf("INFO crowd %d: hero ran %.0f m, %d chasing, p95 %.2f ms\n", n, f.heroRan, f.chasing, f.p95Ms);
            // The crowd must really go after the hero, or the figure flatters; with no crowd to hold
            // him he must really run.
            if ((n == 0 && f.heroRan < 0.25 * kMeasuredFrames * kFrame * kHeroRunSpeed) || f.chasing < n * 8 / 10)
            {
                std::fprintf(stderr, "bench_scale: with %d chasers the hero ran %.0f m and %d chased\n", n,
                             f.heroRan, f.chasing);
                rc = 1;
            }
        }
        for (size_t c = 0; c < kCrowds.size(); ++c)
        {
            const Figures& f = figures[c];
            std::printf("RESULT scale_frame_ms_%d %.3f ms\n", kCrowds[c], f.meanMs);
            std::printf("RESULT scale_frame_p95_ms_%d %.3f ms\n", kCrowds[c], f.p95Ms);
            std::printf("RESULT scale_pose_digest_%d %016llx hash\n", kCrowds[c],
                        static_cast<unsigned long long>(f.poseDigest));
            for (size_t s = 0; s < bench::kSubsystemCount; ++s)
                std::printf("RESULT scale_%s_ms_%d %.3f ms\n", bench::kSubsystemNames[s], kCrowds[c],
                            f.subsystemMs[s]);
        }
        // 4 would mean that the whole frame grows with the crowd; costs that do not depend on it
        // pull the ratio down. 4 ms and 10 ms give 2.50. The guard covers a size that did not run.
        const double over = figures[3].meanMs > 0 ? figures[5].meanMs / figures[3].meanMs : 0;
        std::printf("RESULT scale_200_over_50 %.2f x\n", over);
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return rc;
}
