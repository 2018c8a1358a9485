/*
 * Checks a countdown that warns the player and then requests an interstitial after 120 s of game
 * time. TimerWorld builds the HUD with its panel and text, and the tests advance simulated time
 * and read the panel, the text, the time left and the number of requests. A finished quest,
 * removed ads and a stopped clock each hold the countdown in their own way.
 */
#include "support/World.h"

#include "ads/AdsManager.h"
#include "ads/TovikAnalytics.h"
#include "ads/game/WatchAdController.h"
#include "core/EventManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Prefs.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

using namespace platform;

namespace
{
// The timer on a HUD with an orchestrator that has no network: each forced request logs one
// "Inter_Failed".
struct TimerWorld
{
    test::World w;
    Ref<game::WatchAdController> timer;
    Ref<GameObject> panel;
    Ref<Text> text;

    TimerWorld()
    {
        // Requests counts log lines, so logging must be on before the scene runs.
        Log::SetEnabled(true);
        w.LoadScene("Hud", [this] {
            auto& ads = GameObject::Create("TovikAds");
            ads.AddComponent<TovikAds::AdsManager>().SetEnabled(false);
            ads.GetComponent<TovikAds::AdsManager>()->AssignOrder();
            ads.AddComponent<TovikAds::TovikAnalytics>();
            auto& holder = GameObject::Create("WatchAdController");
            timer = holder.AddComponent<game::WatchAdController>();
            auto& p = GameObject::Create("TimerPanel", holder.transform());
            panel = p;
            text = GameObject::Create("TimerText", p.transform()).AddComponent<Text>();
            // Wired inside the scene loader, so the timer has its panel and text before the first
            // frame.
            timer->timerPanel = panel;
            timer->timerTxt = text;
        });
        w.RunFrames(1);
    }
    size_t Requests() { return w.Log().Count("Inter_Failed"); }
    bool PanelShown() const { return panel->ActiveSelf(); }
};
} // namespace

TEST(WatchAdController, ThePanelCountsDownFromFiveThenTheRequestGoesAndTheTimerRestarts)
{
    TimerWorld t;
    EXPECT_FALSE(t.PanelShown());
    // About 5.1 s of the 120 are left here, just outside the warning. After another 0.2 s, 4.9 are
    // left and the text rounds up to 5; three seconds later 1.9 reads as 2.
    t.w.RunFor(114.9);
    EXPECT_FALSE(t.PanelShown());
    t.w.RunFor(0.2);
    EXPECT_TRUE(t.PanelShown());
    EXPECT_EQ(t.text->text, "Advertisement Will Show in 5 Seconds");
    t.w.RunFor(3);
    EXPECT_EQ(t.text->text, "Advertisement Will Show in 2 Seconds");
    EXPECT_EQ(t.Requests(), 0u);

    // Stops on the frame of the request, so the timer has only just gone back to 120. The panel
    // hides one frame later.
    ASSERT_TRUE(t.w.RunUntil([&] { return t.Requests() == 1; }, 3));
    EXPECT_NEAR(t.timer->adTimer, 120, 0.05);
    t.w.RunFrames(1);
    EXPECT_FALSE(t.PanelShown());

    Time::SetTimeScale(0);
    // 200 s is longer than a whole period, so a timer running on real time would have sent a
    // second request.
    t.w.RunFor(200);
    EXPECT_EQ(t.Requests(), 1u) << "game time: a paused game does not count";
}

TEST(WatchAdController, AQuestCompletedInTheLastSecondsStopsTheRequest)
{
    TimerWorld t;
    // Leaves about 3 s, with the panel already up. The 10 s run below would pass the request if
    // the timer still counted.
    t.w.RunFor(117);
    game::EventManager::OnQuestCompletedInvoke();
    const std::string shown = t.text->text;
    t.w.RunFor(10);
    EXPECT_EQ(t.Requests(), 0u);
    EXPECT_TRUE(t.PanelShown()) << "the panel keeps its last state";
    EXPECT_EQ(t.text->text, shown);

    t.timer->Activate(true);
    // A limit of 4 s covers the 3 s that were left, but not a timer restarted at 120.
    ASSERT_TRUE(t.w.RunUntil([&] { return t.Requests() == 1; }, 4)) << "counting resumes where it stopped";
}

TEST(WatchAdController, RemovedAdsHideThePanelAndFreezeTheTimer)
{
    TimerWorld t;
    t.w.RunFor(117);
    Prefs::SetInt("RemoveAds", 1);
    const float left = t.timer->adTimer;
    t.w.RunFor(60);
    EXPECT_FALSE(t.PanelShown());
    // Compared exactly: the timer must not move at all while ads are removed.
    EXPECT_EQ(t.timer->adTimer, left);
    EXPECT_EQ(t.Requests(), 0u);

    Prefs::SetInt("RemoveAds", 0);
    t.timer->ForceTimerAd();
    t.w.RunFrames(1);
    EXPECT_TRUE(t.PanelShown());
    EXPECT_EQ(t.text->text, "Advertisement Will Show in 5 Seconds");
    // ForceTimerAd leaves five seconds on the timer, so the request is due within 5.1 s.
    ASSERT_TRUE(t.w.RunUntil([&] { return t.Requests() == 1; }, 5.1));
}
