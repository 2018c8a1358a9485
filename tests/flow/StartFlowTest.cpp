// The real start-up template and flow scenes, across launches sharing one data folder.
#include "support/World.h"

#include "content/scenes/CoreContent.h"
#include "content/scenes/FlowScenes.h"
#include "flow/Fading.h"
#include "flow/StartScreen.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Prefs.h"
#include "platform/runtime/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/vendor/NativePopup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace platform;
using namespace platform::test;

namespace
{
// File-wide because the scene event takes the plain function CountGamePlay, which has no object to
// keep a count in. Launch sets it back to 0, so the figure covers the current launch.
int g_gamePlayLoads = 0;
void CountGamePlay(Scene scene, LoadSceneMode)
{
    if (scene.Name() == "GamePlay") ++g_gamePlayLoads;
}

class StartFlow : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The template's log switch, device settings and window size are process-wide.
        Log::SetEnabled(true);
        Device::Use("desktop");
        Screen::SetSize(1280, 720);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // Starts the game over m_dir. Stored preferences reach the next launch through that folder, so
    // a test ends one world, by closing its scope, before it launches another.
    std::unique_ptr<World> Launch()
    {
        auto w = std::make_unique<World>(World::Settings{0.02f, 1, m_dir});
        content::RegisterCore(w->engine());
        content::RegisterFlowScenes();
        g_gamePlayLoads = 0;
        // Added before Boot so that scene loads during start-up are counted too.
        SceneManager::SceneLoaded().Add(&CountGamePlay);
        w->engine().Boot();
        return w;
    }

    // Runs until the start screen is up and its closing flash has stopped swallowing touches;
    // `loadedAfter` gets the seconds until the scene change.
    static game::StartScreen* ReachStartScreen(World& w, double* loadedAfter = nullptr)
    {
        const double start = Time::RealtimeSinceStartup();
        // The limit of 15 s leaves room for the splash, which takes 10 s.
        const bool reached =
            w.RunUntil([] { return SceneManager::GetActiveScene().Name() == "StartScreen"; }, 15);
        EXPECT_TRUE(reached);
        if (loadedAfter) *loadedAfter = Time::RealtimeSinceStartup() - start;
        w.RunFrames(2);
        const Ref<Image> overlay = game::Fading::Instance()->BG;
        EXPECT_TRUE(overlay->raycastTarget) << "the closing flash swallows touches";
        // Clicks sent before this wait would land on the overlay; after it the caller can use the
        // menu at once.
        w.RunFor(4.1);
        EXPECT_FALSE(overlay->raycastTarget);
        // From the second launch on a rating prompt covers the menu by now; the player puts it off.
        if (!vendor::NativePopup::Get().Open().empty()) Click(w, "NativePopup/Blocker/Panel/Later");
        return FindObjectOfType<game::StartScreen>();
    }

    // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
    // line. The extra frame lets the click take effect before the caller checks.
    static void Click(World& w, const char* path)
    {
        ASSERT_TRUE(EventSystem::current().Click(path)) << path;
        w.RunFrames(1);
    }

    // A mistyped path gives false as well, so an absence check means something when the same path
    // is found at another moment, as with DeveloperPanel before and after Accept.
    static bool Shown(const char* path) { return GameObject::Find(path) != nullptr; }

    // googletest builds a new fixture for each test, so the launches of one test share this folder
    // and separate tests do not.
    std::string m_dir = MakeTempDir();
};

TEST_F(StartFlow, TheNoticeComesOnceAndContinueAppearsAfterTheFirstNewGame)
{
    {
        auto w = Launch();
        double splash = 0;
        game::StartScreen* screen = ReachStartScreen(*w, &splash);
        ASSERT_NE(screen, nullptr);
        EXPECT_NEAR(splash, 10.0, 0.1) << "the splash hands over after 10 s";
        EXPECT_TRUE(Shown("StartCanvas/DeveloperPanel"));
        EXPECT_FALSE(Shown("StartCanvas/Menu/Continue")) << "no saved game yet";

        Click(*w, "StartCanvas/DeveloperPanel/Window/Accept");
        EXPECT_FALSE(Shown("StartCanvas/DeveloperPanel"));
        EXPECT_EQ(Prefs::GetInt("ShowDeveloperPanel"), 1);

        Click(*w, "StartCanvas/Menu/NewGame");
        EXPECT_TRUE(Prefs::HasKey("CurrentQuest"));
        const double played = Time::RealtimeSinceStartup();
        ASSERT_TRUE(w->RunUntil([] { return SceneManager::GetActiveScene().Name() == "GamePlay"; }, 10));
        EXPECT_NEAR(Time::RealtimeSinceStartup() - played, 7.0, 0.1)
            << "1 s of music fade, then the 6 s delay";
        w->RunFrames(2);
        EXPECT_FALSE(Shown("GameEssentials/Loading/LoadingCanvas/LoadingPanel"));
        EXPECT_TRUE(Prefs::HasKey("Coins")) << "the coin label refreshed the balance";
    }
    {
        auto w = Launch();
        ASSERT_NE(ReachStartScreen(*w), nullptr);
        EXPECT_FALSE(Shown("StartCanvas/DeveloperPanel")) << "accepted once, never again";
        EXPECT_TRUE(Shown("StartCanvas/Menu/Continue"));

        Click(*w, "StartCanvas/Menu/Continue");
        Click(*w, "StartCanvas/Menu/Continue");
        // Longer than the 7 s from click to gameplay, so a load started by the second click would
        // show in the count.
        w->RunFor(12);
        EXPECT_EQ(g_gamePlayLoads, 1) << "a second tap during the fade is ignored";
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(Prefs::GetInt("CurrentQuest", -1), 0);
    }
}

TEST_F(StartFlow, DecliningQuitsAndTheNoticeReturnsNextLaunch)
{
    {
        auto w = Launch();
        ASSERT_NE(ReachStartScreen(*w), nullptr);
        Click(*w, "StartCanvas/DeveloperPanel/Window/Decline");
        // Quitting is a request flag here: the world lives on, so the preferences can still be
        // read afterwards.
        EXPECT_TRUE(w->engine().QuitRequested());
        EXPECT_FALSE(Prefs::HasKey("ShowDeveloperPanel"));
    }
    auto w = Launch();
    ASSERT_NE(ReachStartScreen(*w), nullptr);
    EXPECT_TRUE(Shown("StartCanvas/DeveloperPanel"));

    // A new game over a saved quest 3 restarts at 0 before anything loads.
    Click(*w, "StartCanvas/DeveloperPanel/Window/Accept");
    Prefs::SetInt("CurrentQuest", 3);
    Click(*w, "StartCanvas/Menu/NewGame");
    // Read one frame after the click, well inside the 7 s that pass before GamePlay loads.
    EXPECT_EQ(Prefs::GetInt("CurrentQuest", -1), 0);
}
} // namespace
