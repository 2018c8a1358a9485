// Per-frame cost of the software mixer: many looping 3D voices against one listener, at 60 frames
// a second (800 output frames each).
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

using namespace platform;

namespace
{
// Keyed by voice count, so main prints the results in ascending order. A repeated call for the
// same count replaces its entry.
std::map<int, double> g_usPerFrame;

// One second of a quiet mono sine: 0.05 rad a sample at 48,000 samples a second is about 382 Hz.
std::shared_ptr<AudioClip> Tone()
{
    std::vector<float> s(48000);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.1f * std::sin(static_cast<float>(i) * 0.05f);
    return AudioClip::Create("tone", std::move(s), 1, 48000);
}

void BM_Mix(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    const auto dir = std::filesystem::temp_directory_path() / "aegis-bench-audio";
    EngineConfig config;
    config.fixedFrameTime = 1.0f / 60.0f;
    config.dataDir = dir.string();
    Engine engine(config);
    const auto clip = Tone();
    // The scene lambda reads voices and clip by reference; both outlive the Boot call that loads
    // the scene.
    SceneManager::Register("Bench", 0, [&] {
        GameObject::Create("camera").AddComponent<AudioListener>();
        for (int i = 0; i < voices; ++i)
        {
            GameObject& g = GameObject::Create("voice");
            // Spreads the voices round a 10 m circle, one radian apart, so their directions
            // differ.
            g.transform().SetPosition({std::sin(static_cast<float>(i)) * 10, 0, std::cos(static_cast<float>(i)) * 10});
            AudioSource& s = g.AddComponent<AudioSource>();
            s.clip = clip;
            // Looping keeps each voice sounding however long the run lasts; a finished voice would
            // make later frames cheaper.
            s.loop = true;
            s.spatialBlend = 1;
            s.pitch = 0.8f + 0.01f * static_cast<float>(i % 40); // resampled reads, the common case
        }
    });
    engine.Boot();
    engine.Frame();
    const auto start = std::chrono::steady_clock::now();
    // Times whole engine frames, so the figure includes the engine's fixed overhead as well as the
    // mixing. Comparing 16 with 64 voices shows the part that grows.
    for (auto _ : state) engine.Frame();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    g_usPerFrame[voices] = us / static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = g_usPerFrame[voices];
    engine.Shutdown();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Mix)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [voices, us] : g_usPerFrame) std::printf("RESULT audio_mix_%d_voices %.1f us\n", voices, us);
    return 0;
}
