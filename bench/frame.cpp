// Cost of one gameplay frame, headless: the game's services, the gameplay scene with its
// user-interface and city scenes, the hero running and turning under scripted input, the camera
// rig orbiting. Probe systems bracket the engine's phases to split the frame by subsystem.
#include "tests/support/World.h"
#include "content/city/EnvironmentScenes.h"
#include "content/hero/HeroContent.h"
#include "content/scenes/CoreContent.h"
#include "content/scenes/FlowScenes.h"
#include "player/CameraManager.h"
#include "player/CharacterController.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/UISystem.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

using namespace platform;

namespace
{
// A phone's frame at 60 frames per second.
constexpr float kFrame = 1.0f / 60.0f;
// Long enough for the start-up sequence (3 s settle, loads, flash) to hand over. [Units: s]
constexpr double kWarmUp = 8;

enum Subsystem
{
    kLogic,
    kPhysics,
    kAnimation,
    kNavigation,
    kUI,
    kOther,
    kCount
};
constexpr std::array<const char*, kCount> kNames{"logic", "physics", "animation", "navigation", "ui", "other"};

using Clock = std::chrono::steady_clock;

/// Time per subsystem, added up between marks left by the probes.
struct Split
{
    std::array<double, kCount> ms{};
    Clock::time_point mark = Clock::now();
    void Charge(Subsystem s)
    {
        const Clock::time_point now = Clock::now();
        ms[s] += std::chrono::duration<double, std::milli>(now - mark).count();
        mark = now;
    }
};
Split g_split;

enum class Phase
{
    Input,
    FixedAnimate,
    Simulate,
    AfterSimulate,
    UIEvents,
    FrameAnimate,
    PostLateUpdate,
    EndFrame
};

/// Leaves a mark in each phase at its order. `opening` probes charge the gap before the phase
/// (game code runs between phases); others charge the span since the previous probe.
class Probe final : public EngineSystem
{
public:
    Probe(int order, std::array<Subsystem, 8> charges) : m_order(order), m_charges(charges) {}
    int Order() const override { return m_order; }
    void OnInput() override { Hit(Phase::Input); }
    void OnFixedAnimate(float) override { Hit(Phase::FixedAnimate); }
    void OnSimulate(float) override { Hit(Phase::Simulate); }
    void OnAfterSimulate() override { Hit(Phase::AfterSimulate); }
    void OnUIEvents() override { Hit(Phase::UIEvents); }
    void OnFrameAnimate(float) override { Hit(Phase::FrameAnimate); }
    void OnPostLateUpdate() override { Hit(Phase::PostLateUpdate); }
    void OnEndFrame() override { Hit(Phase::EndFrame); }

private:
    void Hit(Phase p) { g_split.Charge(m_charges[static_cast<size_t>(p)]); }
    int m_order;
    std::array<Subsystem, 8> m_charges;
};

/// What a windowed frame's drawing pass does for the UI: lay the canvases out and build the quads.
class UILayout final : public EngineSystem
{
public:
    int Order() const override { return UISystem::kOrder; }
    void OnPostLateUpdate() override
    {
        g_split.Charge(kOther); // audio, tweens, camera, HUD markers
        UISystem& ui = UISystem::Get();
        ui.UpdateLayout();
        ui.BuildDrawList(m_list);
        g_split.Charge(kUI);
    }

private:
    UIDrawList m_list;
};

// Phases in order: Input, FixedAnimate, Simulate, AfterSimulate, UIEvents, FrameAnimate,
// PostLateUpdate, EndFrame.
void AddProbes(Engine& engine)
{
    // Opening marks: game code ran before the fixed-step animators (FixedUpdate), the frame
    // animators (Update, routines) and the late systems (LateUpdate, tasks).
    engine.AddSystem(std::make_unique<Probe>(
        INT_MIN, std::array{kOther, kLogic, kOther, kOther, kOther, kLogic, kLogic, kOther}));
    // The three engine systems at order -100 run in the order they were made: physics, then
    // animation, then navigation, each followed by its own probe.
    engine.System<PhysicsSystem>();
    engine.AddSystem(std::make_unique<Probe>(
        -100, std::array{kOther, kOther, kPhysics, kPhysics, kOther, kOther, kPhysics, kOther}));
    engine.System<AnimationSystem>();
    engine.AddSystem(std::make_unique<Probe>(
        -100, std::array{kOther, kAnimation, kOther, kOther, kOther, kAnimation, kAnimation, kOther}));
    engine.System<NavigationSystem>();
    engine.AddSystem(std::make_unique<Probe>(
        -100, std::array{kOther, kOther, kOther, kOther, kOther, kNavigation, kOther, kNavigation}));
    // Pointer events (order 0) are the UI's; the late systems (tweens, camera, audio, HUD) are not.
    engine.AddSystem(std::make_unique<Probe>(
        50, std::array{kOther, kOther, kOther, kOther, kUI, kOther, kOther, kOther}));
    engine.AddSystem(std::make_unique<UILayout>());
    engine.AddSystem(std::make_unique<Probe>(
        INT_MAX, std::array{kOther, kOther, kOther, kOther, kOther, kOther, kOther, kOther}));
}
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
        AddProbes(engine);
        content::RegisterCore(engine);
        content::RegisterEnvironmentScenes(10);
        content::RegisterHeroContent();
        content::RegisterFlowScenes(&content::AddGameplayServices);
        engine.Boot("GamePlay");
        while (Time::RealtimeSinceStartup() < kWarmUp) engine.Frame();
        auto* hero = FindObjectOfType<game::CharacterController>();
        if (!hero || !game::CameraManager::Instance())
        {
            std::fprintf(stderr, "bench_frame: the hero or the camera rig did not come up\n");
            return 1;
        }

        // Running a wide circle while the camera turns slowly.
        Input::Script().Press("Run");
        Input::Script().Hold("Vertical", 1);
        Input::Script().Hold("Horizontal", 0.25f);
        Input::Script().Hold("Mouse X", 0.2f);
        for (int i = 0; i < 60; ++i) engine.Frame();

        long frames = 0;
        double frameMs = 0;
        std::array<double, kCount> totals{};
        benchmark::RegisterBenchmark("gameplay_frame",
                                     [&](benchmark::State& state) {
                                         g_split.ms = {};
                                         long n = 0;
                                         const Clock::time_point start = Clock::now();
                                         for (auto _ : state)
                                         {
                                             engine.Frame();
                                             ++n;
                                         }
                                         frameMs = std::chrono::duration<double, std::milli>(Clock::now() - start)
                                                       .count() /
                                                   static_cast<double>(n);
                                         frames = n;
                                         totals = g_split.ms;
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3000);
        benchmark::RunSpecifiedBenchmarks();

        if (frames == 0 || !hero->m_IsGrounded)
        {
            std::fprintf(stderr, "bench_frame: the hero did not run\n");
            rc = 1;
        }
        else
        {
            std::printf("INFO hero at (%.1f, %.1f, %.1f) after %ld frames\n", hero->transform().Position().x,
                        hero->transform().Position().y, hero->transform().Position().z, frames);
            std::printf("RESULT frame_ms %.4f ms\n", frameMs);
            for (int s = 0; s < kCount; ++s)
                std::printf("RESULT frame_ms_%s %.4f ms\n", kNames[static_cast<size_t>(s)],
                            totals[static_cast<size_t>(s)] / static_cast<double>(frames));
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return rc;
}
