// The program's shell end to end: command line, window loop, screenshots, figures, quitting.
#include "platform/app/App.h"
#include "platform/app/Events.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas2D.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Scene.h"
#include "support/World.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <stdlib.h>

using namespace platform;

namespace
{
// Counts frames and runs a step on a chosen frame; paints the screen's top half red, bottom half blue.
class Probe : public Component
{
public:
    // Static because the component is created inside the scene loader, where a test cannot reach
    // it, and because the counts are read after Run has torn the scene down. SetUp resets them for
    // each test.
    static inline int frames = 0;
    static inline int destroyed = 0;
    static inline int actOnFrame = -1;
    static inline std::function<void()> action;

    void Update() override
    {
        ++frames;
        // The counter goes up first, so frames are numbered from 1 and the default of -1 matches
        // none of them.
        if (frames == actOnFrame && action) action();
        const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
        // Canvas y grows upward, so the quad that starts at h / 2 covers the upper half.
        Canvas2D::DrawQuad({0, h / 2, w, h / 2}, {0, 0, 1, 1}, {1, 0, 0, 1});
        Canvas2D::DrawQuad({0, 0, w, h / 2}, {0, 0, 1, 1}, {0, 0, 1, 1});
    }
    void OnDestroy() override { ++destroyed; }
};

class AppRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SDL picks its video driver when the video subsystem starts, so this must be set before
        // NoDisplay or Run. The offscreen driver needs no display server.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        m_dir = test::MakeTempDir();
        Probe::frames = 0;
        Probe::destroyed = 0;
        Probe::actOnFrame = -1;
        Probe::action = nullptr;
    }
    void TearDown() override
    {
        // An action may hold references to locals of the test that has just returned, so it is
        // dropped before anything could call it again.
        Probe::action = nullptr;
        std::filesystem::remove_all(m_dir);
    }

    int Run(std::vector<std::string> args)
    {
        // The common arguments go in front: the program name, the scene registered below and a
        // data directory that belongs to this test alone.
        args.insert(args.begin(), {"aegis", "--scene", "probe", "--data-dir", m_dir});
        std::vector<char*> argv;
        // argv points into the strings of args, so args must not be changed between here and the
        // end of Run.
        for (std::string& a : args)
            argv.push_back(a.data());
        return app::Run(static_cast<int>(argv.size()), argv.data(),
                        [](Engine&, const app::Options&)
                        {
                            // Registers the scene that the --scene argument above asks for by
                            // name.
                            SceneManager::Register("probe", 0,
                                                   []
                                                   {
                                                       GameObject::Create("camera").AddComponent<Camera>();
                                                       GameObject::Create("probe").AddComponent<Probe>();
                                                   });
                        });
    }
    std::string Path(const char* name) const { return m_dir + "/" + name; }

    // A window can be made here (CI has Mesa); skip only where no GL context exists at all.
    bool NoDisplay()
    {
        // SDL counts subsystem starts, so this one is paired with the quit below and leaves the
        // video subsystem as it was for the Run that follows.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return true;
        SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
        // The context goes before the window it was made for. Afterwards c is only compared with
        // null, never used.
        if (c) SDL_GL_DeleteContext(c);
        if (w) SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return c == nullptr;
    }

    std::string m_dir;
};
} // namespace

TEST_F(AppRun, ScreenshotIsTheFrameAtTheAskedTimeTopRowFirst)
{
    if (NoDisplay()) GTEST_SKIP() << "no GL context can be made here";
    const std::string png = Path("shot.png");
    // 0.1 s at 0.02 s a frame falls on the fifth frame.
    ASSERT_EQ(Run({"--size", "64x48", "--fixed-dt", "0.02", "--screenshot", png, "--at", "0.1"}), 0);
    EXPECT_EQ(Probe::frames, 5) << "0.1 s of 0.02 s frames, then the run ends";
    EXPECT_EQ(Probe::destroyed, 1) << "the run shut down cleanly";
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes each pixel 4 bytes whatever the file holds, which the index
    // arithmetic below depends on. Rows come back top first.
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    auto at = [&](int x, int y) {
        // Pixel (10, 2) of a 64 pixel wide image starts at byte (2 x 64 + 10) x 4 = 552.
        return std::array<int, 3>{px[(y * w + x) * 4], px[(y * w + x) * 4 + 1], px[(y * w + x) * 4 + 2]};
    };
    // The colours meet at row 24 of 48, so rows 2 and 45 lie well inside their halves.
    EXPECT_EQ(at(10, 2), (std::array<int, 3>{255, 0, 0})) << "the screen's top half is the file's first rows";
    EXPECT_EQ(at(10, 45), (std::array<int, 3>{0, 0, 255}));
    stbi_image_free(px);
}

TEST_F(AppRun, ScreenshotsNeedAWindowAndAFrameInTime)
{
    testing::internal::CaptureStderr();
    // Needs no display, so this half is checked before the skip. Code 2 stands for a command line
    // or setup that cannot work, while the run below starts and fails with 1.
    EXPECT_EQ(Run({"--headless", "--screenshot", Path("a.png")}), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--screenshot needs a window"), std::string::npos);
    if (NoDisplay()) GTEST_SKIP() << "no GL context can be made here";
    testing::internal::CaptureStderr();
    // Three frames reach only 0.06 s, so the run ends long before the shot at 5 s is due.
    EXPECT_EQ(Run({"--size", "32x32", "--fixed-dt", "0.02", "--frames", "3", "--screenshot", Path("b.png"),
                   "--at", "5"}),
              1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no screenshot"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Path("b.png")));
}

TEST_F(AppRun, AScreenshotSeriesNamesEachShotAfterItsTimeAndRunsToTheEnd)
{
    if (NoDisplay()) GTEST_SKIP() << "no GL context can be made here";
    // A shot is due each 0.1 / 0.02 = 5 frames, so on frames 5, 10, 15 and 20. The last of them is
    // also the last frame of the run. The time goes in front of the extension, and the plain name
    // is not written.
    ASSERT_EQ(Run({"--size", "32x32", "--fixed-dt", "0.02", "--frames", "20", "--screenshot", Path("s.png"), "--at",
                   "0.1", "--every", "0.1"}),
              0);
    EXPECT_EQ(Probe::frames, 20) << "the series does not end the run";
    for (const char* name : {"s-0.1.png", "s-0.2.png", "s-0.3.png", "s-0.4.png"})
        EXPECT_TRUE(std::filesystem::exists(Path(name))) << name;
    EXPECT_FALSE(std::filesystem::exists(Path("s.png")));
    EXPECT_FALSE(std::filesystem::exists(Path("s-0.5.png"))) << "20 frames of 0.02 s end before 0.5 s";
}

TEST_F(AppRun, StatsEndWithTheDrawCallFigure)
{
    if (NoDisplay()) GTEST_SKIP() << "no GL context can be made here";
    testing::internal::CaptureStdout();
    ASSERT_EQ(Run({"--size", "32x32", "--fixed-dt", "0.02", "--frames", "4", "--stats"}), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("RESULT frames 4 frames\n"), std::string::npos) << out;
    EXPECT_NE(out.find("RESULT frame_ms "), std::string::npos);
    // Searching from the end and comparing the whole remainder proves that nothing is printed
    // after the draw call line.
    const size_t last = out.rfind("RESULT ");
    ASSERT_NE(last, std::string::npos);
    // The camera's clear (its scene pass) and the two 2D quads in one batch.
    EXPECT_EQ(out.substr(last), "RESULT draw_calls 1 calls\n");
}

TEST_F(AppRun, HeadlessStatsHaveNoRenderFigures)
{
    testing::internal::CaptureStdout();
    ASSERT_EQ(Run({"--headless", "--fixed-dt", "0.02", "--frames", "3", "--stats"}), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("RESULT frames 3 frames"), std::string::npos);
    EXPECT_EQ(out.find("draw_calls"), std::string::npos);
    EXPECT_EQ(Probe::frames, 3);
}

TEST_F(AppRun, ClosingTheWindowEndsTheRunCleanly)
{
    if (NoDisplay()) GTEST_SKIP() << "no GL context can be made here";
    Probe::actOnFrame = 3;
    Probe::action = []
    {
        // Goes through SDL's own queue, as a real window close would, so the app's event loop is
        // what gets tested.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    };
    // The 100 frames are only a ceiling: a close that went unnoticed would show up as a count of
    // 100.
    EXPECT_EQ(Run({"--size", "32x32", "--fixed-dt", "0.02", "--frames", "100"}), 0);
    EXPECT_EQ(Probe::frames, 4) << "the close is read at the start of the next frame, which still runs";
    EXPECT_EQ(Probe::destroyed, 1);
}

TEST_F(AppRun, ALostContextEndsTheRunCleanlyWithAnError)
{
    if (NoDisplay()) GTEST_SKIP() << "no GL context can be made here";
    Probe::actOnFrame = 2;
    // Leaves the thread without a current GL context, which is how the loss looks to the loop.
    Probe::action = [] { SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr); };
    LogCapture log;
    // The code reports the failure, yet the scene is still torn down, as the destroy count below
    // shows.
    EXPECT_EQ(Run({"--size", "32x32", "--fixed-dt", "0.02", "--frames", "100"}), 1);
    EXPECT_EQ(Probe::frames, 2) << "nothing drawn or run after the loss";
    EXPECT_EQ(Probe::destroyed, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "context was lost"));
}

TEST_F(AppRun, HooksSeeEveryEventAndFocusReachesTheApplication)
{
    if (NoDisplay()) GTEST_SKIP() << "no GL context can be made here";
    std::vector<Uint32> seen;
    // Added before the run starts, so the hook is in place from the first event on.
    const int hook =
        app::AddEventHook([&](const void* e) { seen.push_back(static_cast<const SDL_Event*>(e)->type); });
    // Starts from -1, which neither expected point contains, so an action that never ran would
    // fail the checks.
    Vector2 topLeft{-1}, bottomRight{-1};
    Probe::actOnFrame = 1;
    Probe::action = [&]
    {
        // Both events are queued in frame 1 of 3, which leaves later frames in which the loop can
        // read them.
        SDL_Event focus{};
        focus.type = SDL_WINDOWEVENT;
        focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&focus);
        SDL_Event user{};
        user.type = SDL_USEREVENT;
        SDL_PushEvent(&user);
        // Asked during the run because the window exists only then. With a 40x30 window y is
        // flipped: (0, 0) becomes (0, 30) and (40, 30) becomes (40, 0).
        topLeft = app::WindowToScreenPoint({0, 0});
        bottomRight = app::WindowToScreenPoint(app::WindowSize());
    };
    EXPECT_EQ(Run({"--size", "40x30", "--fixed-dt", "0.02", "--frames", "3"}), 0);
    // Must be read before SetFocused(true) below overwrites it.
    const bool focusedAfter = Application::IsFocused();
    // The hook writes to the local `seen`, so it has to be removed before this test returns.
    app::RemoveEventHook(hook);
    // Focus outlives the run, so it is put back for the tests that come after.
    Application::SetFocused(true);
    EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<Uint32>(SDL_USEREVENT)), seen.end());
    EXPECT_FALSE(focusedAfter);
    // Window points (origin top-left) land on screen pixels (origin bottom-left).
    EXPECT_EQ(topLeft, Vector2(0, 30));
    EXPECT_EQ(bottomRight, Vector2(40, 0));
    EXPECT_EQ(app::WindowSize(), Vector2(0, 0)) << "no window once the run is over";
}

TEST_F(AppRun, NoDisplayPointsToHeadless)
{
    // Replaces the offscreen driver chosen in SetUp. Without DISPLAY the x11 driver has no server
    // to connect to, so making the window fails.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const char* display = getenv("DISPLAY");
    // Copied, because the pointer from getenv need not stay valid once the environment changes.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testing::internal::CaptureStderr();
    const int code = Run({"--frames", "1"});
    const std::string err = testing::internal::GetCapturedStderr();
    // Restored before the checks, so it happens whatever their outcome.
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    EXPECT_EQ(Probe::frames, 0);
}
