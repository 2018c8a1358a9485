#pragma once
// A small off-screen GL context with a windowed engine, for tests that render and read pixels back.
// Header-only: only GL test programs (which link the app and render modules) include it.
#include "support/World.h"

#include "platform/app/Window.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Engine.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace platform::test
{
class OffscreenGl
{
public:
    /// Opens the context at `width` x `height`; false (with `error`) where no GL context can be made here.
    bool OpenWindow(int width, int height, const char* title, std::string& error)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        m_window = app::Window::Open({width, height, title}, error);
        m_width = width;
        m_height = height;
        return m_window != nullptr;
    }

    /// Starts a windowed, fixed-step engine on its own data folder and attaches the renderer to the context.
    bool StartEngine(std::string& error)
    {
        m_dataDir = MakeTempDir();
        EngineConfig config;
        config.headless = false;
        config.fixedFrameTime = 0.02f;
        config.dataDir = m_dataDir;
        m_engine = std::make_unique<Engine>(config);
        Screen::SetSize(m_width, m_height);
        QualitySettings::SetRenderScale(1);
        if (!Renderer::Get().AttachContext(error)) return false;
        Renderer::Get().SetOutputSize(m_width, m_height);
        return true;
    }

    ~OffscreenGl()
    {
        m_engine.reset();
        m_window.reset();
        if (!m_dataDir.empty()) std::filesystem::remove_all(m_dataDir);
        QualitySettings::SetRenderScale(1);
        Screen::SetSize(1280, 720);
    }

    Engine& engine() { return *m_engine; }

private:
    std::unique_ptr<app::Window> m_window;
    std::unique_ptr<Engine> m_engine;
    std::string m_dataDir;
    int m_width = 0;
    int m_height = 0;
};
} // namespace platform::test
