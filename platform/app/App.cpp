#include "platform/app/App.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Scene.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

namespace platform::app
{
namespace
{
// Headless runs on the wall clock are paced to the target frame rate instead of spinning.
void Pace(std::chrono::steady_clock::time_point frameStart)
{
    const int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
    const auto budget = std::chrono::microseconds(1000000 / fps);
    const auto elapsed = std::chrono::steady_clock::now() - frameStart;
    if (elapsed < budget) std::this_thread::sleep_for(budget - elapsed);
}
} // namespace

int Run(int argc, char** argv, const GameSetup& setup)
{
    Options options;
    if (int code = ParseCommandLine(argc, argv, options); code >= 0) return code;

    if (!options.headless)
    {
        std::fprintf(stderr, "aegis: this build has no window yet; run with --headless\n");
        return 2;
    }

    Device::Use(options.device);
    EngineConfig config;
    config.headless = options.headless;
    config.fixedFrameTime = options.fixedDt;
    config.seed = options.seed;
    config.dataDir = options.dataDir;
    config.dev = options.dev;

    try
    {
        Engine engine(config);
        if (setup) setup(engine, options);
        if (!options.scene.empty() && !SceneManager::IsRegistered(options.scene))
        {
            std::fprintf(stderr, "aegis: unknown scene '%s'\n", options.scene.c_str());
            return 2;
        }
        if (options.dev)
            SceneManager::SceneLoaded().Add(+[](Scene s, LoadSceneMode mode) {
                Log::Info("Scene loaded: " + s.Name() + (mode == LoadSceneMode::Additive ? " (additive)" : ""));
            });
        engine.Boot(options.scene);
        for (long frame = 0; !engine.QuitRequested() && (options.frames < 0 || frame < options.frames); ++frame)
        {
            const auto start = std::chrono::steady_clock::now();
            engine.Frame();
            if (!engine.Deterministic()) Pace(start);
        }
        engine.Shutdown();
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "aegis: %s\n", e.what());
        return 1;
    }
    return 0;
}
} // namespace platform::app
