// Per-frame cost of the player loop with many live components, each with an Update, a routine
// waiting a frame at a time and a task yielding a frame at a time.
#include "support/World.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Task.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

using namespace platform;

namespace
{
// Measures a frame in which every component is resumed in three ways: by Update, by its own
// coroutine and by a separate task. BM_Loop boots an engine with the components, starts the
// coroutines and tasks, runs one frame untimed and then times the rest; main prints the last
// figure it stored.
struct Busy : Component
{
    int counter = 0;
    void Update() override { ++counter; }
    Routine Loop()
    {
        for (;;)
        {
            co_await NextFrame();
            ++counter;
        }
    }
};

// Never finishes and writes through the reference at each resume, so the counter must outlive the
// last frame that runs it.
Task<void> Spin(int& counter)
{
    for (;;)
    {
        co_await Yield();
        ++counter;
    }
}

// Overwritten by each call of BM_Loop, so the last call counts.
double g_nsPerComponent = 0;

void BM_Loop(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string dir = platform::test::MakeTempDir();
    EngineConfig config;
    config.fixedFrameTime = 1.0f / 60.0f;
    config.dataDir = dir;
    Engine engine(config);
    SceneManager::Register("Bench", 0, [count] {
        for (int i = 0; i < count; ++i) GameObject::Create("busy").AddComponent<Busy>();
    });
    engine.Boot();
    int taskCounter = 0;
    for (Busy* b : FindObjectsOfType<Busy>())
    {
        b->StartCoroutine(b->Loop());
        (void)Spin(taskCounter);
    }
    engine.Frame();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine.Frame();
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    // A frame of 5 ms with 10,000 components gives 500 ns each.
    g_nsPerComponent = ns / static_cast<double>(state.iterations()) / count;
    state.counters["ns_per_component"] = g_nsPerComponent;
    engine.Shutdown();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Loop)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("RESULT loop_ns_per_component %.1f ns\n", g_nsPerComponent);
    return 0;
}
