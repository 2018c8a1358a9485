/*
 * Checks how event names are filtered into a restricted character set, and how analytics and ad
 * calls behave as their components come and go. The calls are static, so a test changes the
 * outcome by changing which scene a World has loaded or which preference is set. Results are read
 * mostly from the World's log, so clearing it between steps decides which step a line belongs to.
 * Each test builds its own World, and the first checks in it run before a scene is loaded.
 */
#include "support/World.h"

#include "ads/AdsManager.h"
#include "ads/TovikAnalytics.h"
#include "core/AnalyticFollow.h"
#include "core/Mev_AdsCalling.h"
#include "core/Mev_Analytics.h"
#include "core/Mev_Log.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Prefs.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;
using game::Mev_Analytics;
using game::Mev_Log;

namespace
{
TEST(Mev_Analytics, TheFilterCleansNamesIntoTheServiceCharacterSet)
{
    // Markup is expected to vanish with its tags, while a run of other characters shrinks to one
    // underscore, so "a&*%b" gives "a_b" and "done!" keeps a trailing one. A leading number with
    // its dot is dropped, which leaves "12. 3 .." with nothing at all.
    const std::pair<std::string, std::string> cases[] = {
        {"StartScreen", "StartScreen"},
        {Mev_Log::Arrow(Mev_Log::ColorGreen(Mev_Log::Bold("Quest 2"))) + "Task", "Quest_2Task"},
        {"Rooftop Quest Beat Thugs 3 StartTask", "Rooftop_Quest_Beat_Thugs_3_StartTask"},
        {"1. Save the mayor", "Save_the_mayor"},
        {"a&*%b", "a_b"},
        {"done!", "done_"},
        {"12. 3 ..", ""},
        {"<color=yellow>Hi</color> <color=blue>[x]</color>", "Hi_x"},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(Mev_Analytics::Mev_Filter(text), name) << text;

    // The service's own filter knows no markup: brackets and equals signs become underscores.
    EXPECT_EQ(TovikAds::TovikAnalytics::Filter("<B>[Quest]</B>"), "_B_Quest_B_");
    EXPECT_EQ(TovikAds::TovikAnalytics::Filter("1. Save the mayor"), "Save_the_mayor");
}

TEST(Mev_Analytics, AMissingServiceOrHookWritesTheErrorLineAndGoesOn)
{
    World w;
    const std::string error = "<color=red><B>[Mev_Analytic]</B></color> \u2192 <B>[Analytic Error]</B>";
    Mev_Analytics::LogEvent("StartScreen");
    EXPECT_TRUE(w.Log().Contains(LogLevel::Error, error)) << "no analytics component";

    w.Log().Clear();
    // This scene has the service but no follow hook, so one call must leave both an info line with
    // the cleaned name and the error line.
    w.LoadScene("WithService",
                [] { GameObject::Create("TovikAds").AddComponent<TovikAds::TovikAnalytics>(); });
    Mev_Analytics::LogEvent("Super Hero Landing");
    EXPECT_TRUE(w.Log().Contains(LogLevel::Info, "Super_Hero_Landing")) << "sent before the hook was missed";
    EXPECT_TRUE(w.Log().Contains(LogLevel::Error, error));

    w.Log().Clear();
    auto followed = std::make_shared<game::StringVarList>();
    // The list starts with an entry so that finding it empty later proves it was emptied, not that
    // it was never filled.
    followed->Data = {"stale"};
    w.LoadScene("WithBoth",
                [&]
                {
                    GameObject::Create("TovikAds").AddComponent<TovikAds::TovikAnalytics>();
                    GameObject::Create("Follow").AddComponent<game::AnalyticFollow>().m_Folow = followed;
                });
    EXPECT_TRUE(followed->Data.empty()) << "emptied at creation";
    Mev_Analytics::LogEvent("StartScreen");
    EXPECT_FALSE(w.Log().Contains(LogLevel::Error, error));
    EXPECT_TRUE(followed->Data.empty()) << "the hook keeps nothing";
}

TEST(Mev_AdsCalling, WithoutAnOrchestratorRequestsDoNothingAndAdsCountAsRemoved)
{
    World w;
    game::Mev_AdsCalling::ShowAds();
    game::Mev_AdsCalling::ShowRewarded();
    game::Mev_AdsCalling::PrivacyPolicy();
    EXPECT_TRUE(w.Log().Lines().empty());
    EXPECT_TRUE(game::Mev_AdsCalling::isAdsPurchased());

    w.LoadScene("Ads", [] {
        auto& ads = GameObject::Create("TovikAds");
        ads.AddComponent<TovikAds::AdsManager>().AssignOrder();
        ads.AddComponent<TovikAds::TovikAnalytics>();
    });
    EXPECT_FALSE(game::Mev_AdsCalling::isAdsPurchased()) << "the orchestrator reads RemoveAds, absent as 0";
    game::Mev_AdsCalling::ShowAds();
    EXPECT_EQ(w.Log().Count("Inter_Failed"), 1u) << "the request reached the orchestrator; no network is ready";
    // The preference changes with no scene reload, so the next check passes only if the value is
    // read at the time of the call.
    Prefs::SetInt("RemoveAds", 1);
    EXPECT_TRUE(game::Mev_AdsCalling::isAdsPurchased());
    game::Mev_AdsCalling::ShowAds();
    // The log is not cleared after the first request, so a count still at 1 means the second
    // request added no failure line.
    EXPECT_EQ(w.Log().Count("Inter_Failed"), 1u) << "removed ads refuse interstitials";
}
} // namespace
