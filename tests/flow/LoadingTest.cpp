/*
 * Measures the timing of the white flash, of the loading routine built on it, and of the additive
 * loads behind the gameplay scene. The tests step a simulated World frame by frame through Watch
 * and let Mark note the first moment a condition holds, then compare those moments with the
 * expected timeline. Services built by the flow fixture supply the overlay, the panel and the
 * loader. Times are in seconds since a recorded start, and tolerances are a few frames wide
 * because a change is seen only after a frame ends.
 */
#include "tests/flow/FlowFixture.h"

#include "core/EventManager.h"
#include "core/SceneRefferenceList.h"
#include "flow/GameplaySceneLoadManager.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Prefs.h"
#include "platform/runtime/Time.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using namespace platform::test;
using flowtest::Services;

namespace
{
// Length in seconds of one frame, used as the unit for the tolerances.
constexpr double kFrame = 0.02;

// Runs frames up to `seconds` of real time after `start`, calling `watch` after each with the
// seconds since `start`.
void Watch(World& w, double start, double seconds, const std::function<void(double)>& watch)
{
    // The small slack stops rounding in the summed clock from adding a frame: after 50 frames of
    // 0.02 the elapsed time may read just under 1.0, which must still end a one-second watch.
    while (Time::RealtimeSinceStartup() - start < seconds - 1e-6)
    {
        w.RunFrames(1);
        watch(Time::RealtimeSinceStartup() - start);
    }
}

// The first time `flag` turned true.
void Mark(double& at, bool flag, double now)
{
    // A negative time means "not seen yet", so later frames cannot overwrite the first sighting. A
    // moment that is missed stays at -1 and fails the comparison that follows.
    if (flag && at < 0) at = now;
}

// --- White flash ---

struct FlashTimeline
{
    double whiteAt = -1, fadeBackAt = -1, clearAt = -1, touchableAt = -1;
    bool blockedAtStart = false;
    float timeScaleAfter = 0;
};

// Plays one flash in a fresh World and returns when each phase was first seen. Equal arguments
// give the same frame sequence, which lets the tests compare two timelines exactly.
FlashTimeline Flash(float delay, bool withCallback = true)
{
    World w;
    Services s;
    w.LoadScene("Boot", [&] { s = flowtest::BuildServices(); });
    w.RunFrames(1);
    // Starts in slow motion so that timeScaleAfter shows whether the flash puts the scale back to
    // 1.
    Time::SetTimeScale(0.25f);

    FlashTimeline t;
    double white = -1;
    const double start = Time::RealtimeSinceStartup();
    std::function<void()> onWhite;
    // Captures locals by reference, which holds because the flash is watched to its end before
    // this function returns.
    if (withCallback) onWhite = [&] { white = Time::RealtimeSinceStartup() - start; };
    s.fading->WhiteFlash(onWhite, delay);
    t.blockedAtStart = s.bg->raycastTarget;
    // Alpha is below 1 during the fade-in as well, so the later phases count only once full white
    // has been seen.
    bool wasWhite = false;
    // Six seconds leaves room after the longest flash used here, which clears at about 4 s.
    Watch(w, start, 6,
          [&](double now)
          {
              const float a = s.bg->color.a;
              wasWhite = wasWhite || a >= 1;
              Mark(t.fadeBackAt, wasWhite && a < 1, now);
              Mark(t.clearAt, wasWhite && a <= 0, now);
              Mark(t.touchableAt, wasWhite && !s.bg->raycastTarget, now);
          });
    // Without a callback there is nothing to time the white moment by, so 0 is a filler and not a
    // measurement.
    t.whiteAt = withCallback ? white : 0;
    t.timeScaleAfter = Time::TimeScale();
    return t;
}

TEST(Fading, TheFlashHoldsWhiteForItsDelayInWholeSeconds)
{
    // For a delay of 3 the overlay reaches white at 1 s, starts to fade at 3 s and is clear at 4
    // s, so it is fully white for about two seconds.
    const FlashTimeline three = Flash(3);
    EXPECT_TRUE(three.blockedAtStart) << "the overlay swallows touches while it flashes";
    EXPECT_NEAR(three.whiteAt, 1.0, 2 * kFrame);
    EXPECT_NEAR(three.fadeBackAt, 3.0, 2 * kFrame)
        << "the hold counts from the start, not from the white moment";
    EXPECT_NEAR(three.clearAt, 4.0, 3 * kFrame);
    EXPECT_NEAR(three.touchableAt, three.clearAt, kFrame);
    EXPECT_EQ(three.timeScaleAfter, 1.0f);

    // The fraction is dropped: rounding 3.9 up would move the fade back to 4 s and the clear to 5
    // s.
    const FlashTimeline truncated = Flash(3.9f);
    EXPECT_DOUBLE_EQ(truncated.fadeBackAt, three.fadeBackAt) << "3.9 holds exactly as long as 3";
    EXPECT_DOUBLE_EQ(truncated.clearAt, three.clearAt);

    const FlashTimeline bare = Flash(3, false);
    EXPECT_DOUBLE_EQ(bare.clearAt, three.clearAt) << "without a callback it only flashes";
}

TEST(Fading, OverlappingFlashesKeepSwallowingTouchesUntilTheLastOneClears)
{
    World w;
    Services s;
    w.LoadScene("Boot", [&] { s = flowtest::BuildServices(); });
    w.RunFrames(1);
    s.fading->WhiteFlash(nullptr, 3); // clear at 4 s
    w.RunFor(2.0);
    s.fading->WhiteFlash(nullptr, 3); // clear at 6 s
    // Now at 4.5 s, past the first flash's end at 4 s but before the second's at 6 s. If the first
    // flash released touches on its own, this is where it would show.
    w.RunFor(2.5);
    EXPECT_TRUE(s.bg->raycastTarget) << "the second flash is still on screen";
    w.RunFor(2.0);
    EXPECT_FALSE(s.bg->raycastTarget);
}

TEST(Fading, InitClearsTheOverlayOnTheFirstFrame)
{
    World w;
    Services s;
    w.LoadScene("Boot",
                [&]
                {
                    s = flowtest::BuildServices();
                    // Leaves the overlay half visible and its object inactive before the first
                    // frame, so both the alpha and the active state have something to correct.
                    s.bg->color.a = 0.7f;
                    s.bg->gameObject().SetActive(false);
                });
    w.RunFrames(1);
    EXPECT_TRUE(s.bg->gameObject().ActiveSelf());
    EXPECT_EQ(s.bg->color.a, 0.0f);
}

// --- Loading routine ---

class LoadingRoutine : public ::testing::Test
{
protected:
    // Builds the services and an inactive indicator in the Splash scene, registers Menu as the
    // target and takes the start time last, so the first frame is not counted in the measured
    // times.
    void SetUp() override
    {
        w.LoadScene("Splash",
                    [&]
                    {
                        s = flowtest::BuildServices();
                        indicator = &GameObject::Create("Indicator");
                        indicator->SetActive(false);
                    });
        SceneManager::Register("Menu", 10, [] { GameObject::Create("MenuRoot"); });
        w.RunFrames(1);
        start = Time::RealtimeSinceStartup();
    }
    // Looks the scene up by name, which shows whether it is loaded at this moment and not merely
    // registered.
    bool MenuLoaded() const { return SceneManager::GetSceneByName("Menu").IsValid(); }

    World w;
    Services s;
    // Tested as a condition later to notice that the object was destroyed along with its scene.
    Ref<GameObject> indicator;
    double start = 0;
};

TEST_F(LoadingRoutine, FlashShowWaitLoadThenFlashAwayThePanel)
{
    // Slow motion again: at 0.25 a ten-second game-time delay would take 40 real seconds, so
    // loading at 10 s depends on the reset checked right after the call.
    Time::SetTimeScale(0.25f);
    // Turned on beforehand so that the closing flash has something to hide.
    s.panel->SetActive(true);
    int whiteCalls = 0;
    bool shownBeforeCallback = false;
    s.loading->LoadScene("Menu", 10, indicator, true,
                         [&]
                         {
                             ++whiteCalls;
                             shownBeforeCallback = indicator->ActiveSelf();
                         });
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    double shownAt = -1, loadedAt = -1, panelOffAt = -1, indicatorGoneAt = -1;
    Watch(w, start, 14,
          [&](double now)
          {
              // The reference goes empty once Menu replaces Splash, so it is tested before it is
              // used.
              Mark(shownAt, indicator && indicator->ActiveSelf(), now);
              Mark(loadedAt, MenuLoaded(), now);
              Mark(indicatorGoneAt, !indicator, now);
              Mark(panelOffAt, !s.panel->ActiveSelf(), now);
          });
    EXPECT_EQ(whiteCalls, 1);
    EXPECT_FALSE(shownBeforeCallback) << "the callback runs first";
    EXPECT_NEAR(shownAt, 1.0, 2 * kFrame);
    EXPECT_NEAR(loadedAt, 10.0, 3 * kFrame) << "the delay is game time at scale 1";
    // Half a frame of tolerance requires both events in the same frame.
    EXPECT_NEAR(indicatorGoneAt, loadedAt, kFrame / 2) << "it belonged to the replaced scene";
    EXPECT_NEAR(panelOffAt, loadedAt + 1.0, 3 * kFrame)
        << "the closing flash hides the persistent panel instead";
    EXPECT_TRUE(s.loading->_operation && s.loading->_operation->IsDone());
}

TEST_F(LoadingRoutine, WithoutALoadingObjectThePanelComesUpAndStays)
{
    bool adAsked = false;
    // The flag after the loading object asks for the closing flash. With false, nothing hides the
    // panel after the load.
    s.loading->LoadScene("Menu", 6, nullptr, false, [&] { adAsked = true; });
    double panelAt = -1, loadedAt = -1;
    // A closing flash would hide the panel about one second after the load at 6 s, so watching
    // until 9 s makes its staying up meaningful.
    Watch(w, start, 9,
          [&](double now)
          {
              Mark(panelAt, s.panel->ActiveSelf(), now);
              Mark(loadedAt, MenuLoaded(), now);
          });
    EXPECT_TRUE(adAsked);
    EXPECT_NEAR(panelAt, 1.0, 2 * kFrame);
    EXPECT_NEAR(loadedAt, 6.0, 3 * kFrame);
    EXPECT_TRUE(s.panel->ActiveSelf()) << "the next scene lifts it";
}

TEST_F(LoadingRoutine, ASceneTheBuildLacksGoesStraightToTheClosingFlash)
{
    // The name is not registered, so no operation starts. The panel still shows at the white
    // moment at 1 s, and the closing flash begins after the delay of 2 s and hides it at its own
    // white moment, at 3 s.
    s.loading->LoadScene("Nowhere", 2, nullptr, true, nullptr);
    double panelOnAt = -1, panelOffAt = -1;
    Watch(w, start, 5,
          [&](double now)
          {
              Mark(panelOnAt, s.panel->ActiveSelf(), now);
              // The panel is also off before it is first shown, so its disappearance counts only
              // after it was seen on.
              Mark(panelOffAt, panelOnAt > 0 && !s.panel->ActiveSelf(), now);
          });
    EXPECT_EQ(s.loading->_operation, nullptr);
    EXPECT_NEAR(panelOnAt, 1.0, 2 * kFrame);
    EXPECT_NEAR(panelOffAt, 3.0, 3 * kFrame);
}

TEST_F(LoadingRoutine, ADelayOfZeroLoadsWhileTheFlashIsStillFadingIn)
{
    bool white = false;
    s.loading->LoadScene("Menu", 0, nullptr, false, [&] { white = true; });
    double loadedAt = -1, whiteAt = -1;
    bool whiteBeforeLoad = false;
    Watch(w, start, 2,
          [&](double now)
          {
              Mark(loadedAt, MenuLoaded(), now);
              Mark(whiteAt, white, now);
              // Evaluated after loadedAt is marked, so a load and a white moment in the same frame
              // do not count as white first.
              whiteBeforeLoad = whiteBeforeLoad || (white && loadedAt < 0);
          });
    EXPECT_LE(loadedAt, 3 * kFrame);
    EXPECT_FALSE(whiteBeforeLoad);
    EXPECT_NEAR(whiteAt, 1.0, 2 * kFrame) << "the white moment still comes, after the scene change";
    EXPECT_TRUE(s.panel->ActiveSelf());
}

// --- Additive loads of the gameplay scene ---

int g_envLoads = 0;
// Bound to the second environment alone, so the count also tells which environment was loaded.
void CountEnvLoad()
{
    ++g_envLoads;
}

class GameplayScenes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The counter is a global that outlives the fixture, so it must be reset for each test.
        g_envLoads = 0;
        envs = std::make_shared<game::SceneRefferenceList>();
        envs->Data = {std::make_shared<game::SceneDataList>("Level 1", "Env0"),
                      std::make_shared<game::SceneDataList>("Level 2", "Env1")};
        envs->Data[1]->m_Scene.OnSceneLoad.Add(&CountEnvLoad);
        for (const char* name : {"UI", "Env0", "Env1", "StartScreen"})
            SceneManager::Register(name, 20 + static_cast<int>(std::string_view(name).size()), [] {});
        // Prepares the services in Boot first. Each test then loads GamePlay itself, since the
        // interface scene name differs between tests.
        w.LoadScene("Boot", [&] { s = flowtest::BuildServices(); });
    }
    // Loads GamePlay with a loader whose scenes are assigned inside the builder, and keeps a raw
    // pointer to it that holds as long as that scene stays loaded.
    void LoadGamePlay(const std::string& uiScene)
    {
        w.LoadScene("GamePlay",
                    [&]
                    {
                        manager =
                            &GameObject::Create("Loader").AddComponent<game::GameplaySceneLoadManager>();
                        manager->m_UIScene.m_Scene.SceneName = uiScene;
                        manager->m_EnvScenes = envs;
                    });
    }
    // Names the loaded scenes in load order, leaving out the scene that holds persistent objects,
    // so a test can compare the whole list at once.
    std::vector<std::string> Loaded() const
    {
        std::vector<std::string> names;
        for (const Scene& scene : SceneManager::LoadedScenes())
            if (scene.Name() != "DontDestroyOnLoad") names.push_back(scene.Name());
        return names;
    }

    World w;
    Services s;
    std::shared_ptr<game::SceneRefferenceList> envs;
    game::GameplaySceneLoadManager* manager = nullptr;
};

TEST_F(GameplayScenes, TheEventLoadsTheInterfaceThenTheSavedEnvironmentWrappingAround)
{
    // Must be stored before the loads start. With two environments, 3 % 2 = 1 selects Env1.
    Prefs::SetInt("CurrentScene", 3);
    LoadGamePlay("UI");
    Task<void> loads = game::EventManager::GameplayScenesLoadInvoke();
    // The loads advance with frames, so the World has to run until the task ends, with a limit of
    // one second.
    ASSERT_TRUE(w.RunUntil([&] { return loads.IsCompleted(); }, 1));
    EXPECT_FALSE(loads.IsFaulted());
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"GamePlay", "UI", "Env1"}))
        << "index 3 of two entries is entry 1";
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Env1");
    EXPECT_EQ(g_envLoads, 1);
    EXPECT_TRUE(w.Log().Contains("Env1 \u2192  Scene \u2192 <color=green>Loaded</color>"));
    EXPECT_TRUE(w.Log().Contains("UI \u2192  Scene \u2192 <color=green>Loaded</color>"));

    manager->gameObject().SetActive(false);
    // With no loader answering, the event has nothing to wait for and its task is already complete
    // when returned.
    Task<void> none = game::EventManager::GameplayScenesLoadInvoke();
    EXPECT_TRUE(none.IsCompleted()) << "a disabled loader no longer answers";
}

TEST_F(GameplayScenes, AMissingSceneFailsTheLoads)
{
    LoadGamePlay("NoSuchUI");
    // The failure ends the sequence at the interface scene, so no environment is added and
    // GamePlay remains the one scene listed.
    Task<void> loads = manager->LoadScenes();
    w.RunFrames(3);
    EXPECT_TRUE(loads.IsFaulted());
    EXPECT_EQ(Loaded(), std::vector<std::string>{"GamePlay"});
}

TEST_F(GameplayScenes, LeavingReloadsTheEnvironmentThenASingleLoadReplacesEverything)
{
    LoadGamePlay("UI");
    Task<void> loads = manager->LoadScenes();
    ASSERT_TRUE(w.RunUntil([&] { return loads.IsCompleted(); }, 1));

    // No scene index is saved in this test, so the environment is entry 0. Leaving adds Env0 a
    // second time instead of removing the first, hence the duplicate in the list.
    Task<void> leaving = manager->UnloadScenes();
    EXPECT_TRUE(s.panel->ActiveSelf());
    ASSERT_TRUE(w.RunUntil([&] { return leaving.IsCompleted(); }, 1));
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"GamePlay", "UI", "Env0", "Env0"})) << "loaded once more";

    // Called without a mode, this load is single and removes the four additive entries, the
    // duplicate included.
    SceneManager::LoadSceneAsync("StartScreen");
    w.RunFrames(2);
    EXPECT_EQ(Loaded(), std::vector<std::string>{"StartScreen"});
}
} // namespace
