/*
 * Runs a headless engine on a data folder and moves it on only by explicit frames, which lets a
 * test decide how much time passes. RunFrames, RunFor and RunUntil all end in Engine::Frame and
 * differ in when they stop. A folder made here goes away with the world, while one given in the
 * settings stays for a later world to reopen.
 */
#include "support/World.h"

#include "platform/runtime/Scene.h"

#include <cmath>
#include <filesystem>
#include <stdlib.h>

namespace platform::test
{
std::string MakeTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "aegis-test-XXXXXX").string();
    // mkdtemp writes the unique name over the six X in place, so it needs the string's own
    // writable buffer, and pattern then holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

World::World() : World(Settings{}) {}

World::World(Settings settings) : m_settings(std::move(settings))
{
    if (m_settings.dataDir.empty())
    {
        m_dataDir = MakeTempDir();
        m_ownsDir = true;
    }
    else
        m_dataDir = m_settings.dataDir;
    EngineConfig config;
    config.headless = true;
    config.fixedFrameTime = m_settings.frameTime;
    config.seed = m_settings.seed;
    config.dataDir = m_dataDir;
    config.skipWaits = m_settings.skipWaits;
    m_engine = std::make_unique<Engine>(config);
}

World::~World()
{
    // The engine goes first, so that it no longer uses the folder when that is deleted.
    m_engine.reset();
    if (m_ownsDir)
    {
        // The error_code form does not report a failed removal by throwing, which in a destructor
        // would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(m_dataDir, ec);
    }
}

Scene World::LoadScene(const std::string& name, std::function<void()> build)
{
    SceneManager::Register(name, SceneManager::SceneCountInBuildSettings(), std::move(build));
    return SceneManager::LoadScene(name, LoadSceneMode::Single);
}

void World::RunFrames(int n)
{
    for (int i = 0; i < n; ++i) m_engine->Frame();
}

void World::RunFor(double seconds)
{
    // On the engine's microsecond base, so RunFor(2.48) at 0.02 s runs exactly 124 frames.
    const long long total = std::llround(seconds * 1e6), frame = std::llround(m_settings.frameTime * 1e6);
    // Rounds up to whole frames: 0.05 s at 0.02 s per frame gives (50000 + 19999) / 20000 = 3.
    RunFrames(static_cast<int>((total + frame - 1) / frame));
}

bool World::RunUntil(const std::function<bool()>& pred, double timeoutSeconds)
{
    const int maxFrames = static_cast<int>(std::ceil(timeoutSeconds / m_settings.frameTime));
    for (int i = 0; i < maxFrames; ++i)
    {
        if (pred()) return true;
        m_engine->Frame();
    }
    // Tested once more, so a condition met by the last frame still counts.
    return pred();
}
} // namespace platform::test
