/*
 * Checks how the orchestrator serves, refuses or passes on ad requests, with three sandbox
 * networks behind it. A test builds an AdsWorld with the fill it wants, sets fields or prefs, runs
 * InitAndLoad, makes requests, then reads the networks' counters and the log. Virtual time
 * advances as a test runs frames, so a check straight after a request sees its immediate effect,
 * while loading, closing and reloading need RunFor first. Tests that change an order string before
 * loading call AssignOrder so that the new letters are used.
 */
#include "tests/ads/AdsFixture.h"

#include "platform/runtime/Prefs.h"
#include "platform/runtime/Time.h"

#include <gtest/gtest.h>

using namespace adstest;

namespace
{

int InterstitialShows(const char* letter)
{
    return AdsWorld::Network(letter).Shows(AdFormat::Interstitial);
}

// Long enough for a shown ad to close by itself, the hand-back reload and its loads.
constexpr double kAdCycle = 9;
} // namespace

TEST(AdsManager, TheFirstInterstitialOfAnInstallIsSkippedOnlyWhenFirstMissAdIsSet)
{
    for (bool firstMiss : {true, false})
    {
        SCOPED_TRACE(firstMiss);
        AdsWorld world(Filled(1, 0, 0));
        world.ads->FirstMissAd = firstMiss;
        world.InitAndLoad();
        // Loading alone must not write the key. ShowAds writes it in both runs, so it records the
        // first request and not the first ad shown.
        ASSERT_FALSE(platform::Prefs::HasKey("FirstAdMiss"));

        world.ads->ShowAds();
        EXPECT_EQ(platform::Prefs::GetInt("FirstAdMiss", 0), 1);
        EXPECT_EQ(InterstitialShows("A"), firstMiss ? 0 : 1);
        // When the first request was served, its ad has to close and the next one load before the
        // second request can raise the count from 1 to 2.
        world.w.RunFor(kAdCycle);
        world.ads->ShowAds();
        EXPECT_EQ(InterstitialShows("A"), firstMiss ? 1 : 2) << "later requests are served";
    }
}

TEST(AdsManager, WithTheEverySecondRuleRequestsOneThreeAndFiveAreServed)
{
    AdsWorld world(Filled(1, 0, 0));
    world.ads->ShowAds50Percent = true;
    world.InitAndLoad();
    std::vector<int> served;
    for (int request = 1; request <= 5; ++request)
    {
        // The show is counted inside ShowAds, so comparing the counter around the call tells
        // whether this very request was served.
        const int before = InterstitialShows("A");
        world.ads->ShowAds();
        if (InterstitialShows("A") > before) served.push_back(request);
        // A full cycle after each request leaves an ad loaded again, so the refusals of requests 2
        // and 4 come from the rule and not from an empty network.
        world.w.RunFor(kAdCycle);
    }
    EXPECT_EQ(served, (std::vector<int>{1, 3, 5}));
}

TEST(AdsManager, DisabledOrRemovedAdsRefuseEverythingButRewardedAds)
{
    for (bool removed : {false, true})
    {
        SCOPED_TRACE(removed ? "removed" : "disabled");
        AdsWorld world(Filled(1, 0, 0));
        world.InitAndLoad();
        // These two prefs open the gates of the app-open ad, so that its refusal below is owed to
        // Disable or RemoveAds.
        platform::Prefs::SetInt("EnableAds", 1);
        platform::Prefs::SetInt("FirstAdMiss", 1);
        if (removed)
            world.ads->RemoveAds();
        else
            world.ads->Disable = true;

        world.ads->ShowAds();
        world.ads->ShowAppOpenAd();
        world.ads->ShowBanner();
        world.ads->ShowNativeAd();
        world.w.RunFor(2);
        auto& a = AdsWorld::Network("A");
        EXPECT_EQ(a.Shows(AdFormat::Interstitial) + a.Shows(AdFormat::AppOpen), 0);
        // Banners are checked by loads because a refused banner must not even be requested. The
        // counts also cover InitAndLoad.
        EXPECT_EQ(a.Loads(AdFormat::Banner) + a.Loads(AdFormat::NativeBanner), 0);

        int rewards = 0;
        world.ads->ShowRewardedAds([&] { ++rewards; });
        world.w.RunFor(kAdCycle);
        EXPECT_EQ(rewards, 1) << "rewarded ads still show and pay";
    }
}

TEST(AdsManager, ARewardRunsOnlyWhenEarned)
{
    struct Case
    {
        double completion;
        int rewards;
    };
    for (const Case c : {Case{1, 1}, Case{0, 0}})
    {
        SCOPED_TRACE(c.completion);
        AdsWorld world(Filled(1, 0, 0));
        AdsWorld::Network("A").profile.rewardCompletion = c.completion;
        world.InitAndLoad();
        int rewards = 0;
        world.ads->ShowRewardedAds([&] { ++rewards; });
        EXPECT_EQ(rewards, 0) << "nothing is granted at the request";
        // The callback arrives during these frames: completion 1 pays once, completion 0 closes
        // the ad without paying.
        world.w.RunFor(kAdCycle);
        EXPECT_EQ(rewards, c.rewards);
        // One load comes from InitAndLoad and at least one more after closing, whether or not the
        // reward was earned.
        EXPECT_GE(AdsWorld::Network("A").Loads(AdFormat::RewardedInterstitial), 2) << "closing reloads";
    }
}

TEST(AdsManager, TheOrderPicksTheFirstReadyNetworkAndSkipsUnknownLetters)
{
    struct Case
    {
        const char* order;
        double fillA, fillM, fillI;
        const char* shows;
    };
    const Case cases[] = {
        {"MIA", 0, 1, 1, "M"},
        {"AXM", 0, 1, 1, "M"},
        {"IAM", 1, 1, 1, "I"},
        {"aMI", 1, 0, 1, "I"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.order);
        AdsWorld world(Filled(c.fillA, c.fillM, c.fillI));
        world.ads->InterstitalAdsOrder = c.order;
        world.ads->AssignOrder();
        world.InitAndLoad();
        world.ads->ShowAds();
        for (const char* letter : {"A", "M", "I"})
            EXPECT_EQ(InterstitialShows(letter), std::string(letter) == c.shows ? 1 : 0) << letter;
    }
    AdsWorld world(Filled(0, 1, 1));
    world.ads->InterstitalAdsOrder = "MIA";
    world.ads->AssignOrder();
    world.InitAndLoad();
    world.ads->ShowAds();
    EXPECT_TRUE(world.levelPlay->isInterstitialLoaded()) << "the next network's ad stays loaded";
}

TEST(AdsManager, NoReadyNetworkLogsTheFailureHidesBannersAndReloads)
{
    AdsWorld world(Filled(1, 0, 0));
    world.InitAndLoad();
    world.ads->ShowBanner();
    world.w.RunFor(0.5);
    ASSERT_TRUE(AdsWorld::Network("A").BannerVisible(AdFormat::Banner));

    // With empty orders no network is asked, although A still holds its ads. That reaches the
    // failure path and lets the load counts show that the reload leaves loaded ads alone.
    world.ads->InterstitalAdsOrder = "";
    world.ads->RewardedAdsOrder = "";
    world.ads->AssignOrder();
    const int loads = AdsWorld::Network("A").Loads(AdFormat::Rewarded);
    int rewards = 0;
    world.ads->ShowAds();
    world.ads->ShowRewardedAds([&] { ++rewards; });
    EXPECT_EQ(world.w.Log().Count("Inter_Failed"), 1u);
    EXPECT_EQ(world.w.Log().Count("Rewarded_Failed"), 1u);
    EXPECT_FALSE(AdsWorld::Network("A").BannerVisible(AdFormat::Banner)) << "banners go with a failed interstitial";
    EXPECT_TRUE(world.google->CanShowAppOpen);
    // Covers the one-second wait before a reload and the 0.1 s load latency.
    world.w.RunFor(1.5);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(AdsWorld::Network("A").Loads(AdFormat::Rewarded), loads) << "what is loaded is not loaded again";
    EXPECT_EQ(AdsWorld::Network("A").Loads(AdFormat::Interstitial), 1);

    // AssignOrder is not called again, so this six-letter string no longer agrees with the letters
    // taken from the empty order.
    world.ads->InterstitalAdsOrder = "AIMAIM";
    world.ads->ShowAds();
    EXPECT_TRUE(world.w.Log().Contains(platform::LogLevel::Error, "AdsManager.ShowAds"))
        << "an order longer than its array is caught and logged";
}

TEST(AdsManager, ABurstOfReloadRequestsEndsInOneReloadASecondAfterTheLast)
{
    AdsWorld world(Filled(0, 0, 0));
    world.ads->Init();
    for (int i = 0; i < 5; ++i)
    {
        // The requests fall at 0, 0.4, 0.8, 1.2 and 1.6 s, each restarting the one-second wait. At
        // 2.0 s nothing has loaded; at 2.7 s, 1.1 s after the last request, there is one load.
        world.ads->LoadAd();
        world.w.RunFor(0.4);
    }
    EXPECT_EQ(AdsWorld::Network("A").Loads(AdFormat::Interstitial), 0);
    world.w.RunFor(0.7);
    EXPECT_EQ(AdsWorld::Network("A").Loads(AdFormat::Interstitial), 1);
    world.w.RunFor(3);
    EXPECT_EQ(AdsWorld::Network("A").Loads(AdFormat::Interstitial), 1);
}

TEST(AdsManager, AReloadRequestedUnderAPausedGameStillRunsAndUnpausesIt)
{
    AdsWorld world(Filled(0, 0, 0));
    world.ads->Init();
    platform::Time::SetTimeScale(0);
    world.ads->LoadAd();
    EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
    // LoadAd has just set the scale back to 1. Freezing the game again means that a wait in game
    // time would never end.
    platform::Time::SetTimeScale(0);
    world.w.RunFor(1.5);
    EXPECT_EQ(AdsWorld::Network("A").Loads(AdFormat::Interstitial), 1) << "the wait is in real time";
}

TEST(AdsManager, ALowMemoryDeviceGetsNoMaxAndNoGoogleRewardedFormats)
{
    AdsWorld world(Filled(1, 1, 1));
    // Must come before InitAndLoad, which is where the networks start and the units to load are
    // chosen.
    world.ads->deviceMem = 1024;
    world.InitAndLoad();
    auto& a = AdsWorld::Network("A");
    auto& m = AdsWorld::Network("M");
    EXPECT_FALSE(m.Initialized());
    EXPECT_EQ(m.Loads(AdFormat::Interstitial) + m.Loads(AdFormat::Rewarded) + m.Loads(AdFormat::AppOpen), 0);
    EXPECT_EQ(a.Loads(AdFormat::Rewarded) + a.Loads(AdFormat::RewardedInterstitial), 0);
    EXPECT_TRUE(a.IsReady(AdFormat::Interstitial, world.loader->adsConfigAndroid->LowInterstitialID))
        << "Google uses its low-memory units";
    EXPECT_EQ(AdsWorld::Network("I").Loads(AdFormat::Rewarded), 1) << "LevelPlay ignores memory";
}

TEST(AdsManager, AppOpenAdsWaitForEnableAdsAndForTheFirstInterstitialRequest)
{
    AdsWorld world(Filled(1, 0, 0));
    // The first ShowAds below is then skipped, so it opens the gate without putting an
    // interstitial on screen, and the app-open ad can show right after it.
    world.ads->FirstMissAd = true;
    world.InitAndLoad();
    ASSERT_TRUE(world.google->IsAppOpenAdAvailable());
    auto& a = AdsWorld::Network("A");

    // Each gate is closed in turn with the other one open, so each refusal has a single cause.
    platform::Prefs::SetInt("EnableAds", 0);
    platform::Prefs::SetInt("FirstAdMiss", 1);
    world.ads->ShowAppOpenAd();
    EXPECT_EQ(a.Shows(AdFormat::AppOpen), 0) << "EnableAds is not 1";

    platform::Prefs::SetInt("EnableAds", 1);
    platform::Prefs::DeleteKey("FirstAdMiss");
    world.ads->ShowAppOpenAd();
    EXPECT_EQ(a.Shows(AdFormat::AppOpen), 0) << "no app-open ad before the first interstitial request";

    world.ads->ShowAds();
    world.ads->ShowAppOpenAd();
    EXPECT_EQ(a.Shows(AdFormat::AppOpen), 1);
    EXPECT_EQ(world.w.Log().Count("ad_impression_ADMOB_AppOpen"), 1u);
}
