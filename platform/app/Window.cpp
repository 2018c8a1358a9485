/*
 * Opens an SDL window with an OpenGL context, feeds its events to the application and converts
 * window positions to screen positions. Open builds the resources step by step in an Impl, whose
 * destructor undoes whatever was reached when a step fails. Each pumped event goes first to the
 * registered hooks, then to the quit, focus and size handling. Hooks and the current window live
 * in unlocked file-level state, so calls that touch them need to stay on one thread.
 */
#include "platform/app/Window.h"

#include "platform/app/Events.h"
#include "platform/runtime/Application.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::app
{
namespace
{
struct Hook
{
    // Handed out by AddEventHook; ids count up from 1 and are not reused, so a stale id removes
    // nothing.
    int id;
    EventHook fn;
};
std::vector<Hook> g_hooks;
int g_nextHookId = 1;
const Window* g_window = nullptr;

// A hook added during the walk is missing from the copy, so it first sees the following event.
void Dispatch(const SDL_Event& e)
{
    // Hooks may add or remove hooks: walk a copy and skip the ones removed meanwhile.
    const std::vector<Hook> hooks = g_hooks;
    for (const Hook& h : hooks)
        if (std::any_of(g_hooks.begin(), g_hooks.end(), [&](const Hook& live) { return live.id == h.id; }))
            h.fn(&e);
}
} // namespace

int AddEventHook(EventHook hook)
{
    g_hooks.push_back({g_nextHookId, std::move(hook)});
    return g_nextHookId++;
}

void RemoveEventHook(int id)
{
    std::erase_if(g_hooks, [id](const Hook& h) { return h.id == id; });
}

Vector2 WindowSize()
{
    if (!g_window) return {0, 0};
    return {static_cast<float>(g_window->Width()), static_cast<float>(g_window->Height())};
}

// Scales by the ratio of screen to window size and flips y, since window rows count from the top.
// With a 1280 x 720 window and a 2560 x 1440 screen, (320, 180) becomes (640, 1080). Without a
// window there is no ratio, so y alone is flipped.
Vector2 WindowToScreenPoint(const Vector2& p)
{
    const Vector2 size = WindowSize();
    const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    if (size.x <= 0 || size.y <= 0) return {p.x, screen.y - p.y};
    return {p.x / size.x * screen.x, (1.0f - p.y / size.y) * screen.y};
}

struct Window::Impl
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool ownsVideo = false;
    enum class Reset
    {
        None,
        Core,
        Arb
    } reset = Reset::None;

    ~Impl()
    {
        // The context goes before its window, and the video subsystem last, since both depend on
        // it.
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Window::Window(std::unique_ptr<Impl> impl) : m(std::move(impl)) {}

Window::~Window()
{
    // Runs before the Impl is destroyed, so WindowSize cannot reach a dead SDL window. The test
    // keeps a newer window's registration intact.
    if (g_window == this) g_window = nullptr;
}

std::unique_ptr<Window> Window::Open(const Settings& settings, std::string& error)
{
    auto impl = std::make_unique<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = std::string("no display (") + SDL_GetError() + ")";
        return nullptr;
    }
    impl->ownsVideo = true;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before that.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own targets; the window's framebuffer only receives the result.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    settings.width, settings.height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window)
    {
        error = std::string("cannot create a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    // A robust context reports driver resets, so a lost context ends the game instead of drawing nothing.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_ROBUST_ACCESS_FLAG);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_LOSE_CONTEXT);
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context)
    {
        // A driver may refuse the robust flags; the second try drops them and keeps the 3.3 core
        // request.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_NO_NOTIFICATION);
        impl->context = SDL_GL_CreateContext(impl->window);
    }
    if (!impl->context || SDL_GL_MakeCurrent(impl->window, impl->context) != 0)
    {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Needs the context current, because epoxy queries it. The choice picks the entry point
    // ContextLost calls; with neither, driver resets go unnoticed there.
    if (epoxy_is_desktop_gl() && (epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_KHR_robustness")))
        impl->reset = Impl::Reset::Core;
    else if (epoxy_has_gl_extension("GL_ARB_robustness"))
        impl->reset = Impl::Reset::Arb;

    auto window = std::unique_ptr<Window>(new Window(std::move(impl)));
    g_window = window.get();
    return window;
}

// Drains the whole queue. A size change passes on the drawable size in pixels, not the window
// coordinates carried by the event.
void Window::PumpEvents()
{
    SDL_Event e;
    while (SDL_PollEvent(&e))
    {
        Dispatch(e);
        if (e.type == SDL_QUIT)
            Application::Quit();
        else if (e.type == SDL_WINDOWEVENT)
        {
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                Application::SetFocused(true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                Application::SetFocused(false);
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Screen::SetSize(DrawableWidth(), DrawableHeight());
        }
    }
}

void Window::Present()
{
    SDL_GL_SwapWindow(m->window);
}

void Window::SetMouseCaptured(bool captured)
{
    // Some window systems cannot capture; the pointer then stays an ordinary one.
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

void Window::SetSwapInterval(int interval)
{
    SDL_GL_SetSwapInterval(std::max(0, interval));
}

bool Window::ContextLost() const
{
    // Checked first because the status query below acts on whichever context is current.
    if (SDL_GL_GetCurrentContext() != m->context) return true;
    switch (m->reset)
    {
    case Impl::Reset::Core:
        return glGetGraphicsResetStatus() != GL_NO_ERROR;
    case Impl::Reset::Arb:
        return glGetGraphicsResetStatusARB() != GL_NO_ERROR;
    case Impl::Reset::None:
        break;
    }
    return false;
}

int Window::Width() const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(m->window, &w, &h);
    return w;
}

int Window::Height() const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(m->window, &w, &h);
    return h;
}

int Window::DrawableWidth() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m->window, &w, &h);
    return w;
}

int Window::DrawableHeight() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m->window, &w, &h);
    return h;
}
} // namespace platform::app
