/*
 * Drives one run of the game from the command line to an exit code. Run parses the options, opens
 * a window unless headless, builds the engine, lets the setup callback register content, boots a
 * scene and then loops over frames until a quit, the frame limit, a finished screenshot or a lost
 * GL context. A window system added to the engine brings events and cursor state into each frame,
 * while the loop itself collects figures, reads screenshots, presents and paces. Refused options
 * and start-up steps return 2; exceptions and failures during play return 1.
 */
#include "platform/app/App.h"

#include "platform/app/Events.h"
#include "platform/app/Screenshot.h"
#include "platform/app/Window.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/net/Reachability.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Time.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <thread>

namespace platform::app
{
namespace
{
using Clock = std::chrono::steady_clock;

// Reads the window's events first thing in every frame (before the Input phase reads them), frees or
// captures the mouse before drawing, and watches the GL context.
class WindowSystem final : public EngineSystem
{
public:
    // Keeps only a reference, so the window must outlive the engine that owns this system.
    explicit WindowSystem(Window& window) : m_window(window) {}
    std::span<const Phase> Phases() const override
    {
        // Static storage, because the returned span only points at the array and is read after
        // this call ends.
        static constexpr Phase kPhases[] = {Phase::WindowEvents, Phase::Cursor};
        return kPhases;
    }
    void Run(Phase phase) override
    {
        // Phases lists just two phases, so anything other than WindowEvents is Cursor.
        if (phase == Phase::WindowEvents)
            ReadEvents();
        else
            UpdateCursor();
    }
    bool Lost() const { return m_lost; }

private:
    void ReadEvents()
    {
        CheckContext();
        // After a loss the renderer size and the swap interval are left alone; Run leaves its loop
        // once this frame returns.
        if (m_lost) return;
        m_window.PumpEvents();
        // Set after pumping, so a resize among this frame's events already counts for this frame's
        // drawing.
        Renderer::Get().SetOutputSize(m_window.DrawableWidth(), m_window.DrawableHeight());
        // m_vsync starts at -1, so the first frame sets the interval for a count of 0 or more;
        // after that only a change reaches the window.
        if (const int vsync = QualitySettings::VSyncCount(); vsync != m_vsync)
        {
            m_window.SetSwapInterval(vsync);
            m_vsync = vsync;
        }
    }
    // Last chance before this frame's drawing; the game has said by now whether it wants the mouse.
    void UpdateCursor()
    {
        CheckContext();
        // Losing focus releases the mouse even while the game still asks for the lock, and
        // regaining focus captures it again.
        const bool capture = Input::CursorLocked() && Application::IsFocused();
        if (capture != m_captured)
        {
            m_window.SetMouseCaptured(capture);
            m_captured = capture;
        }
    }
    void CheckContext()
    {
        // Both phases call this, but m_lost stays set, so the error and the quit happen once.
        if (m_lost || !m_window.ContextLost()) return;
        m_lost = true;
        Log::Error("The OpenGL context was lost; ending the game");
        Renderer::Get().AbandonContext();
        Application::Quit();
    }

    Window& m_window;
    bool m_lost = false;
    bool m_captured = false;
    int m_vsync = -1;
};

// Removes an event hook when the run ends, however it ends.
struct GamepadGuard
{
    // Stays false in headless runs, and the destructor then leaves the gamepads alone.
    bool started = false;
    ~GamepadGuard()
    {
        if (started) Input::StopSdlGamepads();
    }
};

struct HookGuard
{
    // 0 means no hook was added, so a guard that was never filled removes nothing.
    int id = 0;
    ~HookGuard()
    {
        if (id) RemoveEventHook(id);
    }
};

// Totals over the run. frames counts completed loop passes, drawn those with a window, and timed
// those with usable GPU times, so each average has to divide by its own count.
struct RunFigures
{
    long frames = 0;
    double frameMs = 0;
    long drawn = 0;
    long timed = 0;
    int maxDrawCalls = 0;
    long long maxTriangles = 0;
    long long uploadBytes = 0;
    /// Bytes streamed for each drawn frame alone.
    std::vector<long long> streamed;
    // GPU time summed over the frames the driver timed.
    double gpuFrameMs = 0, gpuPostMs = 0;

    void Add(const RenderStats& stats)
    {
        drawn++;
        maxDrawCalls = std::max(maxDrawCalls, stats.drawCalls);
        maxTriangles = std::max(maxTriangles, stats.triangles);
        uploadBytes += stats.uploadBytes;
        streamed.push_back(stats.streamedBytes);
        // Frames without a GPU time still count for the draw and upload figures. Requiring a frame
        // time above 0 also keeps the share in Print from dividing by zero.
        if (stats.gpuFrameMs <= 0 || stats.gpuPostMs < 0) return;
        timed++;
        gpuFrameMs += stats.gpuFrameMs;
        gpuPostMs += stats.gpuPostMs;
    }

    void Print() const
    {
        // A run without frames prints an average of 0 instead of dividing by zero.
        const double n = static_cast<double>(std::max(1L, frames));
        std::printf("RESULT frames %ld frames\n", frames);
        std::printf("RESULT frame_ms %.3f ms\n", frameMs / n);
        // Headless runs end here, as they never call Add.
        if (drawn == 0) return;
        std::printf("RESULT triangles %lld triangles\n", maxTriangles);
        std::printf("RESULT upload_bytes %.0f bytes\n",
                    static_cast<double>(uploadBytes) / static_cast<double>(drawn));
        // Steady state: the later half of the run, once scenes have loaded and settled.
        const size_t from = streamed.size() / 2;
        // With streamed bytes 90, 10, 4 and 6, from is 2, steady is 10 and the average is 10 / 2 =
        // 5 bytes per frame; the loading peak of 90 stays out of it.
        long long steady = 0;
        for (size_t i = from; i < streamed.size(); ++i) steady += streamed[i];
        // Starts from all uploaded bytes and takes off each frame's streamed bytes; the remainder
        // is reported as one-time uploads.
        long long once = uploadBytes;
        for (const long long b : streamed) once -= b;
        std::printf("RESULT uploads_one_time_kb %.1f KB\n", static_cast<double>(once) / 1024.0);
        std::printf("RESULT uploads_per_frame_kb %.2f KB\n",
                    static_cast<double>(steady) / 1024.0 / static_cast<double>(std::max<size_t>(1, streamed.size() - from)));
        if (timed > 0)
        {
            // The full-screen pass chain against the whole frame, both as the GPU timed them.
            std::printf("RESULT gpu_frame_ms %.3f ms\n", gpuFrameMs / static_cast<double>(timed));
            std::printf("RESULT postfx_ms %.3f ms\n", gpuPostMs / static_cast<double>(timed));
            std::printf("RESULT postfx_share %.1f %%\n", 100.0 * gpuPostMs / gpuFrameMs);
        }
        std::printf("RESULT draw_calls %d calls\n", maxDrawCalls);
        std::fflush(stdout);
    }
};

// Without vertical sync the loop sleeps to the target frame rate; headless runs on the wall clock
// default to 60 frames per second instead of spinning.
void Pace(Clock::time_point frameStart, bool windowed)
{
    int fps = Application::TargetFrameRate();
    if (windowed)
    {
        // Vertical sync takes precedence over the target rate: a count of 2 gives 30 frames per
        // second whatever the game asked for. With sync off and no target the loop runs
        // unthrottled.
        const int vsync = QualitySettings::VSyncCount();
        if (vsync > 0)
            fps = 60 / vsync; // a cap for displays whose swap does not block (virtual framebuffers)
        else if (fps <= 0)
            return;
    }
    else if (fps <= 0)
        fps = 60;
    // At 60 frames per second the integer division gives 16666 microseconds. A frame that took
    // longer does not sleep, and its overrun is not made up later.
    const auto budget = std::chrono::microseconds(1000000 / fps);
    const auto elapsed = Clock::now() - frameStart;
    if (elapsed < budget) std::this_thread::sleep_for(budget - elapsed);
}

// Runs that must repeat (the bot, benchmarks, scripts, screenshots) never wait on this machine's network.
net::NetworkMode NetworkModeOf(const Options& o)
{
    // An explicit offline or probe wins even for repeatable runs. In the last line || binds
    // tighter than ?:, so an explicit online or a repeatable run gives Online.
    if (o.network == "offline") return net::NetworkMode::Offline;
    if (o.network == "probe") return net::NetworkMode::Probe;
    const bool repeatable = o.autoplay || o.bench || !o.inputScript.empty() || !o.screenshot.empty();
    return o.network == "online" || repeatable ? net::NetworkMode::Online : net::NetworkMode::Probe;
}

// An emulated phone gets a window of its own shape unless --size says otherwise.
void WindowSize(const Options& o, int& w, int& h)
{
    w = o.width;
    h = o.height;
    const DeviceProfile& d = Device::Current();
    if (o.sizeSet || d.name == "desktop") return;
    // The width is fixed and the height follows the profile's aspect: a 2400 x 1080 screen gives
    // 1280 x 576. The floor of 16 is also the smallest side --size accepts.
    w = 1280;
    h = std::max(16, static_cast<int>(std::lround(1280.0 * d.screenHeight / d.screenWidth)));
}

// One of a series is named after its time: shot.png at 12.5 s is shot-12.5.png.
std::string ShotName(const std::string& file, float at)
{
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "-%g", static_cast<double>(at));
    const size_t dot = file.rfind('.');
    const size_t slash = file.find_last_of("/\\");
    // A dot counts only after the last slash, so out.d/shot at 12.5 s becomes out.d/shot-12.5 and
    // the folder name stays whole.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return hasExtension ? file.substr(0, dot) + seconds + file.substr(dot) : file + seconds;
}
} // namespace

int Run(int argc, char** argv, const GameSetup& setup)
{
    Options options;
    if (int code = ParseCommandLine(argc, argv, options); code >= 0) return code;
    if (options.headless && !options.screenshot.empty())
    {
        std::fprintf(stderr,
                     "aegis: --screenshot needs a window; drop --headless (with no display, run under "
                     "xvfb-run or with SDL_VIDEODRIVER=offscreen)\n");
        return 2;
    }

    // The profile must be chosen first, because WindowSize reads Device::Current to shape the
    // window.
    Device::Use(options.device);
    // Declared outside the try block so that it is destroyed after the engine, whose window system
    // refers to it.
    std::unique_ptr<Window> window;
    if (!options.headless)
    {
        Window::Settings ws;
        WindowSize(options, ws.width, ws.height);
        std::string error;
        window = Window::Open(ws, error);
        if (!window)
        {
            std::fprintf(stderr,
                         "aegis: cannot open a window: %s\n"
                         "Run with --headless to play without one, or start it under xvfb-run (or with "
                         "SDL_VIDEODRIVER=offscreen).\n",
                         error.c_str());
            return 2;
        }
        Screen::SetSize(window->DrawableWidth(), window->DrawableHeight());
    }

    EngineConfig config;
    config.headless = options.headless;
    config.fixedFrameTime = options.fixedDt;
    config.seed = options.seed;
    config.dataDir = options.dataDir;
    config.dev = options.dev;
    config.saveJournal = options.saveJournal;

    int exitCode = 0;
    try
    {
        Engine engine(config);
        WindowSystem* windowSystem = nullptr;
        // Locals are destroyed in reverse order: gamepads stop first, then both hooks go, and only
        // then the engine. This also holds for the early returns and for exceptions.
        HookGuard overlayKey;
        HookGuard inputEvents;
        GamepadGuard gamepads;
        if (window)
        {
            Renderer& renderer = Renderer::Get();
            std::string error;
            if (!renderer.AttachContext(error))
            {
                std::fprintf(stderr, "aegis: cannot draw: %s\n", error.c_str());
                return 2;
            }
            renderer.SetOutputSize(window->DrawableWidth(), window->DrawableHeight());
            renderer.SetOverlayVisible(options.dev);
            auto ws = std::make_unique<WindowSystem>(*window);
            // Ownership moves to the engine, so a plain pointer is kept for the loop to ask about
            // a lost context; it stays null in headless runs.
            windowSystem = ws.get();
            engine.AddSystem(std::move(ws));
            inputEvents.id = AddEventHook(
                [](const void* ev) { Input::HandleSdlEvent(*static_cast<const SDL_Event*>(ev)); });
            std::string padError;
            if (!Input::StartSdlGamepads(padError)) Log::Warning("Gamepads unavailable: " + padError);
            // Set even after a failed start, so StopSdlGamepads runs at the end either way.
            // Missing gamepads only cause a warning.
            gamepads.started = true;
            overlayKey.id = AddEventHook(
                [](const void* ev)
                {
                    const auto* e = static_cast<const SDL_Event*>(ev);
                    // Key repeats are ignored, so holding F3 toggles the overlay once.
                    if (e->type == SDL_KEYDOWN && e->key.keysym.sym == SDLK_F3 && !e->key.repeat)
                        Renderer::Get().SetOverlayVisible(!Renderer::Get().OverlayVisible());
                });
        }
        net::WatchReachability(NetworkModeOf(options));
        if (setup) setup(engine, options);
        // Checked after setup, which registers the scenes. An empty name skips the check and
        // leaves the choice to Boot.
        if (!options.scene.empty() && !SceneManager::IsRegistered(options.scene))
        {
            std::fprintf(stderr, "aegis: unknown scene '%s'\n", options.scene.c_str());
            return 2;
        }
        if (!options.audioDump.empty() && !Audio::StartDump(options.audioDump)) return 2;
        if (!options.inputScript.empty())
        {
            std::string error;
            if (!Input::RunScriptFile(options.inputScript, error))
            {
                std::fprintf(stderr, "aegis: %s\n", error.c_str());
                return 2;
            }
        }
        // Added before Boot so that scene loads during boot are logged too.
        if (options.dev)
            SceneManager::SceneLoaded().Add(+[](Scene s, LoadSceneMode mode) {
                Log::Info("Scene loaded: " + s.Name() +
                          (mode == LoadSceneMode::Additive ? " (additive)" : ""));
            });
        engine.Boot(options.scene);

        RunFigures figures;
        bool shotTaken = false;
        const bool series = options.screenshotEvery > 0;
        float nextShotAt = options.screenshotAt;
        // Negative frames means no limit, while 0 boots and shuts down without running a frame.
        for (long frame = 0; !engine.QuitRequested() && (options.frames < 0 || frame < options.frames);
             ++frame)
        {
            const auto start = Clock::now();
            engine.Frame();
            // Leaves before the screenshot and the swap, which need a live context.
            if (windowSystem && windowSystem->Lost())
            {
                exitCode = 1;
                break;
            }
            if (window)
            {
                figures.Add(Renderer::Get().LastFrameStats());
                // The pixels are read before the swap, while the frame is still ours.
                if (!options.screenshot.empty() && Time::RealtimeSinceStartup() + 1e-6 >= nextShotAt)
                {
                    // Set before saving, so a failed write is not reported again below as a run
                    // that ended too early.
                    shotTaken = true;
                    const std::string file =
                        series ? ShotName(options.screenshot, nextShotAt) : options.screenshot;
                    if (SaveScreenshot(file))
                        Log::Info("Screenshot written to " + file);
                    else
                        exitCode = 1;
                    // Advances from the planned time, not the current one, so --at 5 --every 2.5
                    // names its shots 5, 7.5 and 10. After a frame longer than the interval, the
                    // next frames write one shot each until the schedule is caught up.
                    nextShotAt += options.screenshotEvery;
                }
                window->Present();
            }
            figures.frames++;
            // Includes the swap but not the sleep in Pace, which comes later.
            figures.frameMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            // A single shot ends the run; a series goes on unless a write failed.
            if (shotTaken && (!series || exitCode != 0)) break;
            if (!engine.Deterministic()) Pace(start, window != nullptr);
        }
        // exitCode is tested so that a lost context does not bring a second, misleading message.
        if (!options.screenshot.empty() && !shotTaken && exitCode == 0)
        {
            std::fprintf(stderr, "aegis: the run ended before %g s of play; no screenshot written\n",
                         static_cast<double>(options.screenshotAt));
            exitCode = 1;
        }
        if (!Audio::StopDump()) exitCode = 1;
        engine.Shutdown();
        if (options.stats) figures.Print();
    }
    catch (const std::exception& e)
    {
        // By now the guards and the engine have been unwound, and the statistics are not printed.
        std::fprintf(stderr, "aegis: %s\n", e.what());
        return 1;
    }
    return exitCode;
}
} // namespace platform::app
