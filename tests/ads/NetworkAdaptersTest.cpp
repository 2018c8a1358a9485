#include "tests/ads/AdsFixture.h"

#include "platform/runtime/Time.h"
#include "platform/vendor/RewardLedger.h"
#include "platform/vendor/SandboxLevelPlay.h"
#include "platform/vendor/SandboxMax.h"

#include <gtest/gtest.h>

using namespace adstest;

namespace
{
// Counts requests, including those that failed, which lets the tests see how far the chain got.
// Native banners are counted apart, under AdFormat::NativeBanner.
int BannerLoads(const char* letter)
{
    return AdsWorld::Network(letter).Loads(AdFormat::Banner);
}

platform::vendor::AdSandbox& Sandbox()
{
    return platform::vendor::AdSandbox::Get();
}

/// Long enough for a rewarded ad to run to its end, close and hand back.
constexpr double kRewardedCycle = 12;

/// Shows the letter's rewarded ad straight through its adapter.
void ShowRewarded(AdsWorld& world, char letter, std::function<void(bool)> callback)
{
    switch (letter)
    {
    case 'A': world.google->ShowRewardedAd(std::move(callback)); break;
    case 'M': world.max->ShowRewardedAd(std::move(callback)); break;
    default: world.levelPlay->ShowRewardedAd(std::move(callback)); break;
    }
}
} // namespace

TEST(BannerChain, EachNetworkFailingHandsTheBannerOnAndTheLastEndsTheChain)
{
    struct Case
    {
        const char* name;
        // Passed to Filled in the order A, M, I, while the chain asks A, I, M.
        double fillA, fillM, fillI;
        const char* shows; // nullptr: the chain ends without a banner
        bool maxUnit;
    };
    const Case cases[] = {
        {"Google's normal unit", 1, 1, 1, "A", true},
        {"LevelPlay after both Google units", 0, 1, 1, "I", true},
        {"MAX after LevelPlay", 0, 1, 0, "M", true},
        {"nobody", 0, 0, 0, nullptr, true},
        {"no MAX unit", 0, 1, 0, nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AdsWorld::Options o = Filled(c.fillA, c.fillM, c.fillI);
        o.androidText = AndroidText(std::string(c.maxUnit ? "AppLovinBannerIDX:Xshipped/max-banner\n" : "AppLovinBannerIDX:X\n") +
                                    "LowBannerX:Xshipped/low-banner\n");
        AdsWorld world(o);
        world.google->DebugMode = true;
        world.InitAndLoad();
        world.ads->ShowBanner();
        world.w.RunFor(1.5);
        // The null test comes first because a std::string must not be built from a null pointer.
        // Without a shows value all three networks are expected to be hidden.
        for (const char* letter : {"A", "I", "M"})
            EXPECT_EQ(AdsWorld::Network(letter).BannerVisible(AdFormat::Banner), c.shows && std::string(c.shows) == letter)
                << letter;
        // Google's fill covers both its units: 0 means two failures and two log lines, 1 means the
        // first request succeeds and LowBanner is not asked.
        const bool googleFailed = c.fillA == 0;
        EXPECT_EQ(BannerLoads("A"), googleFailed ? 2 : 1) << "the normal unit, then LowBanner";
        EXPECT_EQ(world.w.Log().Count("Banner ad failed to load with error: "), googleFailed ? 2u : 0u);
        EXPECT_EQ(BannerLoads("I"), googleFailed ? 1 : 0);
        EXPECT_EQ(BannerLoads("M"), googleFailed && c.fillI == 0 && c.maxUnit ? 1 : 0) << "MAX is asked only with a unit";
        // Only the row "nobody" expects 1, since the line is written once MAX itself has failed.
        // Without a MAX unit the chain ends with no such line.
        EXPECT_EQ(world.w.Log().Count("Banner_Failed"), c.shows || !c.maxUnit ? 0u : 1u);
        if (c.shows)
        {
            const std::string letter = c.shows;
            const char* event = letter == "A" ? "ad_impression_ADMOB_Banner"
                                : letter == "I" ? "ad_impression_IS_Banner"
                                                : "ad_impression_MAX_Banner";
            EXPECT_EQ(world.w.Log().Count(event), 1u);
        }
    }
}

TEST(BannerChain, TheHandOverToLevelPlayWaitsATenthOfASecondOfRealTime)
{
    AdsWorld world(Filled(0, 0, 1));
    world.google->DebugMode = true;
    world.InitAndLoad();
    world.ads->ShowBanner();
    // The second failure is that of LowBanner, Google's last attempt, so the delay is measured
    // from there. It is an ASSERT because failedAt would mean nothing if the 1 s limit ran out
    // first.
    ASSERT_TRUE(world.w.RunUntil([&] { return world.w.Log().Count("Banner ad failed to load with error: ") == 2; }, 1));
    const double failedAt = platform::Time::RealtimeSinceStartup();
    EXPECT_EQ(BannerLoads("I"), 0);
    ASSERT_TRUE(world.w.RunUntil([] { return BannerLoads("I") == 1; }, 1));
    EXPECT_NEAR(platform::Time::RealtimeSinceStartup() - failedAt, 0.1, 0.03);
}

TEST(BannerChain, TheNativeChainEndsAtMaxAndLogsOnlyWhileANativeScreenWantsIt)
{
    for (bool wanted : {true, false})
    {
        SCOPED_TRACE(wanted);
        AdsWorld::Options o = Filled(0, 0, 0);
        o.androidText = AndroidText("AppLovinNativeBannerIDX:Xshipped/max-mrec\n");
        AdsWorld world(o);
        world.InitAndLoad();
        world.ads->ShowNativeAd();
        // Google's two attempts and its hand-over take 0.3 s; MAX's load ends 0.1 s after that.
        world.w.RunFor(0.4);
        // Must be in place before MAX's failure arrives, because the flag decides whether that
        // failure is logged. It does not stop the chain: one MAX load is expected for both values.
        world.native->CanShowNative = wanted;
        world.w.RunFor(1);
        EXPECT_EQ(AdsWorld::Network("M").Loads(AdFormat::NativeBanner), 1);
        EXPECT_EQ(world.w.Log().Count("N_Banner_Failed"), wanted ? 1u : 0u);
        EXPECT_FALSE(world.max->NativeStatus());
    }
}

TEST(MaxAdsManager, BannersStopRefreshingAndHandlersExistOnlyAfterInitialisation)
{
    AdsWorld::Options o = Filled(0, 1, 0);
    o.androidText = AndroidText("AppLovinBannerIDX:Xshipped/max-banner\n");
    AdsWorld world(o);
    world.max->ShowDebug = true;
    world.max->GetIds();
    world.max->LoadInterstitial(); // before initialisation: nobody hears the result
    world.w.RunFor(0.5);
    // MAX does fill here, so the missing line comes from the absent handlers and not from a failed
    // load.
    EXPECT_EQ(world.w.Log().Count("Loaded Inter"), 0u);

    world.InitAndLoad();
    EXPECT_EQ(world.w.Log().Count("Loaded Inter"), 1u);
    world.max->ShowBanner();
    world.w.RunFor(40);
    EXPECT_TRUE(AdsWorld::Network("M").BannerVisible(AdFormat::Banner));
    EXPECT_EQ(BannerLoads("M"), 1) << "automatic refresh is off";
    EXPECT_EQ(world.w.Log().Count("ad_impression_MAX_Banner"), 1u);
}

TEST(MaxAdsManager, ALowMemoryDeviceHasNothingReadyAndItsHidesDoNothing)
{
    // MAX would fill its requests, so whatever is missing below follows from deviceMem, which has
    // to be set before Init.
    AdsWorld world(Filled(0, 1, 0));
    world.ads->deviceMem = 512;
    world.max->Init();
    world.max->LoadInterstitial();
    world.max->LoadRewardedAd();
    world.w.RunFor(1);
    EXPECT_EQ(AdsWorld::Network("M").Initializations(), 0);
    EXPECT_FALSE(world.max->isInterstitialLoaded());
    EXPECT_FALSE(world.max->isRewardedLoaded());
    int answers = 0;
    world.max->ShowRewardedAd([&](bool) { ++answers; });
    // Nothing has been shown, so these two calls have nothing to act on. No assertion covers them;
    // they only have to return normally.
    world.max->HideBanner();
    world.max->DestroyNativeBanner();
    world.w.RunFor(0.5);
    EXPECT_EQ(answers, 0) << "no callback on a low-memory device";
}

TEST(LevelPlayAdsManager, InitialisationSetsTheTestSuiteUpAndEndsInAReloadWithHandlersOnce)
{
    AdsWorld world(Filled(0, 0, 1));
    // Called directly, with no load request after it, so the ads found loaded below can only come
    // from the completion of the initialisation.
    world.levelPlay->Init();
    auto& library = Sandbox().LevelPlay();
    // Read before the clock moves, so both settings have to be made within Init and not on
    // completion.
    EXPECT_EQ(library.MetaData("is_test_suite"), "enable");
    EXPECT_TRUE(library.PausesGame());
    world.w.RunFor(1.5);
    EXPECT_TRUE(world.levelPlay->isInterstitialLoaded()) << "the completion reloaded every ad";
    EXPECT_TRUE(world.levelPlay->isRewardedLoaded());

    // With the reload on completion this makes three loads. If each load attached its own
    // handlers, one show would log its events several times.
    world.levelPlay->LoadInterstitial();
    world.levelPlay->LoadInterstitial();
    world.w.RunFor(0.5);
    world.levelPlay->ShowInterstitialAd();
    world.w.RunFor(9);
    EXPECT_EQ(world.w.Log().Count("IS_Inter_Shown"), 1u) << "repeated loads keep one handler per event";
    EXPECT_EQ(world.w.Log().Count("IS_Inter_End"), 1u);

    world.levelPlay->LoadDebugger();
    EXPECT_TRUE(Sandbox().DebugScreenOpen());
}

TEST(NetworkAdapters, RewardedShowsAnswerOnceWhetherEarnedClosedEarlyOrFailing)
{
    struct Case
    {
        char letter;
        double completion, showFailure;
        // The exact sequence of callback values: {true} for an earned reward, {false} for a failed
        // show, and empty for an ad closed early, where the callback is not run at all.
        std::vector<bool> answers;
        const char* event;
    };
    const Case cases[] = {
        {'A', 1, 0, {true}, "ADMOB_Rewarded_End"}, {'A', 0, 0, {}, "ADMOB_Rewarded_End"},
        {'A', 1, 1, {false}, "ADMOB_Reward_Error"}, {'M', 1, 0, {true}, "MAX_Rewarded_End"},
        {'M', 0, 0, {}, "MAX_Rewarded_End"},        {'M', 1, 1, {false}, "MAX_Rewarded_Error"},
        {'I', 1, 0, {true}, "IS_Rewarded_End"},     {'I', 0, 0, {}, "IS_Rewarded_End"},
        {'I', 1, 1, {false}, "IS_Rewarded_Error"},
    };
    for (const Case& c : cases)
    {
        for (bool withCallback : {true, false})
        {
            SCOPED_TRACE(std::string(1, c.letter) + " completion " + std::to_string(c.completion) + " failure " +
                         std::to_string(c.showFailure) + (withCallback ? "" : " without a callback"));
            AdsWorld world(Filled(c.letter == 'A', c.letter == 'M', c.letter == 'I'));
            const std::string letter(1, c.letter);
            AdsWorld::Network(letter.c_str()).profile.rewardCompletion = c.completion;
            AdsWorld::Network(letter.c_str()).profile.showFailureRate = c.showFailure;
            world.InitAndLoad();
            std::vector<bool> answers;
            // Calling an empty std::function throws std::bad_function_call, so the rounds without
            // a callback require the adapters to test it before answering.
            ShowRewarded(world, c.letter, withCallback ? std::function<void(bool)>([&](bool earned) { answers.push_back(earned); })
                                                       : std::function<void(bool)>());
            world.w.RunFor(kRewardedCycle);
            EXPECT_EQ(answers, withCallback ? c.answers : std::vector<bool>{});
            EXPECT_EQ(world.w.Log().Count(c.event), 1u);
        }
    }
}

TEST(NetworkAdapters, NothingReadyMeansNoCallbackAtMaxAndLevelPlay)
{
    AdsWorld world(Filled(0, 0, 0));
    world.InitAndLoad();
    int answers = 0;
    world.levelPlay->ShowRewardedAd([&](bool) { ++answers; });
    world.max->ShowRewardedAd([&](bool) { ++answers; });
    world.w.RunFor(1);
    EXPECT_EQ(answers, 0) << "as the libraries do";
    // An ad that is not ready is not treated as a failed show, which would log an error event and
    // answer false.
    EXPECT_EQ(world.w.Log().Count("Rewarded_Error"), 0u);
}

TEST(NetworkAdapters, AnEarnedRewardRunsTheGamesActionOnceThroughEachNetwork)
{
    for (char letter : {'A', 'M', 'I'})
    {
        SCOPED_TRACE(letter);
        AdsWorld world(Filled(letter == 'A', letter == 'M', letter == 'I'));
        world.ads->RewardedAdsOrder = std::string(1, letter);
        world.ads->AssignOrder();
        world.InitAndLoad();
        int runs = 0;
        world.ads->ShowRewardedAds([&] { ++runs; });
        world.w.RunFor(kRewardedCycle);
        EXPECT_EQ(runs, 1);
        const auto& ledger = Sandbox().Rewards();
        // Expecting exactly 1 in all three rounds relies on the ledger starting from zero with
        // each new world.
        EXPECT_EQ(ledger.Granted(), 1);
        EXPECT_EQ(ledger.Duplicated(), 0);
        EXPECT_EQ(ledger.Lost(), 0);
    }
}

TEST(NetworkAdapters, AShowWhileAnotherFullScreenAdIsOpenIsRefusedAndHandledAsAShowFailure)
{
    struct Case
    {
        char first, second;
        const char* refused;
        const char* closed;
    };
    // The pairs form a ring, so each network opens first once and is refused once.
    const Case cases[] = {
        {'A', 'M', "MAX_Inter_Error", "ADMOB_Inter_End"},
        {'M', 'I', "IS_Inter_Error", "MAX_Inter_End"},
        {'I', 'A', "ADMOB_Inter_Error", "IS_Inter_End"},
    };
    auto show = [](AdsWorld& world, char letter) {
        switch (letter)
        {
        case 'A': world.google->ShowInterstitialAd(); break;
        case 'M': world.max->ShowInterstitialAd(); break;
        default: world.levelPlay->ShowInterstitialAd(); break;
        }
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(1, c.first) + " then " + c.second);
        AdsWorld world(Filled(1, 1, 1));
        world.InitAndLoad();
        show(world, c.first);
        show(world, c.second);
        world.w.RunFor(9);
        EXPECT_EQ(AdsWorld::Network(std::string(1, c.second).c_str()).Shows(AdFormat::Interstitial), 0);
        EXPECT_EQ(world.w.Log().Count(c.refused), 1u);
        EXPECT_EQ(world.w.Log().Count(c.closed), 1u);
    }
}

TEST(RewardLedger, CountsRewardsThatReachTheGameTwiceOrNever)
{
    platform::vendor::RewardLedger ledger;
    ledger.BeginReward(true);
    ledger.HandedOver();
    ledger.EndReward();
    ledger.BeginReward(true); // granted, never handed over
    ledger.EndReward();
    ledger.BeginReward(true);
    ledger.HandedOver();
    ledger.HandedOver();
    ledger.EndReward();
    ledger.HandedOver(); // with no grant at all
    ledger.BeginReward(false); // a direct test show: no game to reach
    ledger.EndReward();
    // Three BeginReward(true) calls give 3 granted. The second had no HandedOver before EndReward,
    // hence 1 lost. The extra HandedOver in the third and the one outside any reward make 2
    // duplicated. BeginReward(false) counts as neither granted nor lost.
    EXPECT_EQ(ledger.Granted(), 3);
    EXPECT_EQ(ledger.Lost(), 1);
    EXPECT_EQ(ledger.Duplicated(), 2);
}

TEST(NetworkAdapters, AFullScreenAdOfAnyNetworkHoldsTheGameUntilItCloses)
{
    for (char letter : {'A', 'M', 'I'})
    {
        SCOPED_TRACE(letter);
        AdsWorld world(Filled(letter == 'A', letter == 'M', letter == 'I'));
        world.InitAndLoad();
        switch (letter)
        {
        case 'A': world.google->ShowInterstitialAd(); break;
        case 'M': world.max->ShowInterstitialAd(); break;
        default: world.levelPlay->ShowInterstitialAd(); break;
        }
        world.w.RunFrames(2);
        ASSERT_TRUE(Sandbox().FullScreenOpen());
        // Sampled once the ad is open, since earlier frames may still move game time. The
        // comparison below can be exact because a held clock does not advance at all.
        const double gameTime = platform::Time::GameTime();
        world.w.RunFor(3);
        EXPECT_TRUE(world.w.engine().Held());
        EXPECT_EQ(platform::Time::GameTime(), gameTime) << "game time stands still under the ad";
        // With the 3 s before, this makes 9 s, enough for the ad to close by itself.
        world.w.RunFor(6);
        EXPECT_FALSE(Sandbox().FullScreenOpen());
        EXPECT_FALSE(world.w.engine().Held());
        EXPECT_GT(platform::Time::GameTime(), gameTime);
    }
}
