#pragma once
// The game's window and its OpenGL context (SDL2 underneath; nothing of it shows here).
#include <memory>
#include <string>

namespace platform::app
{
/// One window at a time. Events are read by PumpEvents (the app calls it at the start of every frame):
/// event hooks (Events.h) see each event first; then closing quits, focus changes reach
/// Application::SetFocused and size changes Screen::SetSize.
class Window
{
public:
    struct Settings
    {
        int width = 1280;
        int height = 720;
        std::string title = "Aegis City";
    };

    /// Opens the window with an OpenGL 3.3 core context made current. nullptr, with the reason in
    /// `error`, when there is no display or the driver offers no such context.
    static std::unique_ptr<Window> Open(const Settings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void PumpEvents();
    /// Shows the frame drawn into the default framebuffer.
    void Present();
    /// Captured: the pointer is hidden and held in the window, and mouse motion arrives as relative
    /// movement. Freed: an ordinary pointer.
    void SetMouseCaptured(bool captured);
    /// 0: off, 1: every refresh, n: every n-th refresh where the driver allows it.
    void SetSwapInterval(int interval);
    /// The context is gone: a driver reset, or it is no longer current on this thread.
    bool ContextLost() const;

    /// Size in window coordinates (mouse and touch positions use these).
    int Width() const;
    int Height() const;
    /// Size of the framebuffer in pixels (larger than the window on high-density displays).
    int DrawableWidth() const;
    int DrawableHeight() const;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m;
};
} // namespace platform::app
