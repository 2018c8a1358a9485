#pragma once
// Test fixture: a headless, deterministic engine with a private data folder and captured log.
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::test
{
class World
{
public:
    struct Settings
    {
        float frameTime = 0.02f;
        uint64_t seed = 1;
        /// Reuse a data folder (to reopen a store); empty makes a fresh one removed at the end.
        std::string dataDir;
        /// Timed waits end at the next frame (EngineConfig::skipWaits).
        bool skipWaits = false;
    };
    World();
    explicit World(Settings settings);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() { return *m_engine; }
    const std::string& DataDir() const { return m_dataDir; }
    LogCapture& Log() { return m_log; }

    /// Registers a scene built by `build` and loads it at once as the only scene.
    Scene LoadScene(const std::string& name, std::function<void()> build);
    void RunFrames(int n);
    /// Runs frames covering `seconds` of unscaled time.
    void RunFor(double seconds);
    /// Runs until `pred` holds or `timeoutSeconds` of unscaled time pass; returns whether it held.
    bool RunUntil(const std::function<bool()>& pred, double timeoutSeconds);
    float FrameTime() const { return m_settings.frameTime; }

private:
    Settings m_settings;
    std::string m_dataDir;
    bool m_ownsDir = false;
    LogCapture m_log;
    std::unique_ptr<Engine> m_engine;
};

/// A fresh empty folder under the system's temporary directory.
std::string MakeTempDir();
} // namespace platform::test
