#include "tests/ads/AdsFixture.h"

#include <gtest/gtest.h>

using namespace adstest;

namespace
{

int BannerLoads(const char* letter)
{
    return AdsWorld::Network(letter).Loads(AdFormat::Banner);
}
} // namespace

TEST(BannerChain, EachNetworkFailingHandsTheBannerOnAndTheLastEndsTheChain)
{
    struct Case
    {
        const char* name;
        double fillA, fillM, fillI;
        const char* shows; // nullptr: the chain ends without a banner
        bool maxUnit;
    };
    const Case cases[] = {
        {"LevelPlay after Google", 0, 0, 1, "I", true},
        {"MAX after LevelPlay", 0, 1, 0, "M", true},
        {"nobody", 0, 0, 0, nullptr, true},
        {"no MAX unit", 0, 1, 0, nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AdsWorld::Options o = Filled(c.fillA, c.fillM, c.fillI);
        o.androidText = AndroidText(c.maxUnit ? "AppLovinBannerIDX:Xshipped/max-banner\n" : "AppLovinBannerIDX:X\n");
        AdsWorld world(o);
        world.InitAndLoad();
        world.ads->ShowBanner();
        world.w.RunFor(1.5);
        for (const char* letter : {"A", "I", "M"})
            EXPECT_EQ(AdsWorld::Network(letter).BannerVisible(AdFormat::Banner), c.shows && std::string(c.shows) == letter)
                << letter;
        EXPECT_EQ(world.w.Log().Count("Banner_Failed"), c.shows || !c.maxUnit ? 0u : 1u);
        if (!c.maxUnit)
        {
            EXPECT_EQ(BannerLoads("M"), 0) << "MAX is asked only with a unit";
        }
    }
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
        world.native->CanShowNative = wanted;
        world.w.RunFor(1);
        EXPECT_EQ(AdsWorld::Network("M").Loads(AdFormat::NativeBanner), 1);
        EXPECT_EQ(world.w.Log().Count("N_Banner_Failed"), wanted ? 1u : 0u);
        EXPECT_FALSE(world.max->NativeStatus());
    }
}

TEST(MaxAdsManager, ALowMemoryDeviceHasNothingReadyAndItsHidesDoNothing)
{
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
    world.max->HideBanner();
    world.max->DestroyNativeBanner();
    world.w.RunFor(0.5);
    EXPECT_EQ(answers, 0) << "no callback on a low-memory device";
}

TEST(NetworkAdapters, RewardedShowsAnswerOnceWhetherEarnedClosedEarlyOrFailing)
{
    struct Case
    {
        const char* letter;
        double completion, showFailure;
        std::vector<bool> answers;
    };
    const Case cases[] = {
        {"M", 1, 0, {true}}, {"M", 0, 0, {}}, {"M", 1, 1, {false}},
        {"I", 1, 0, {true}}, {"I", 0, 0, {}}, {"I", 1, 1, {false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.letter) + " completion " + std::to_string(c.completion) + " failure " +
                     std::to_string(c.showFailure));
        AdsWorld world(Filled(0, c.letter[0] == 'M', c.letter[0] == 'I'));
        AdsWorld::Network(c.letter).profile.rewardCompletion = c.completion;
        AdsWorld::Network(c.letter).profile.showFailureRate = c.showFailure;
        world.InitAndLoad();
        std::vector<bool> answers;
        auto record = [&](bool earned) { answers.push_back(earned); };
        if (c.letter[0] == 'M')
            world.max->ShowRewardedAd(record);
        else
            world.levelPlay->ShowRewardedAd(record);
        world.w.RunFor(12);
        EXPECT_EQ(answers, c.answers);
    }
    AdsWorld world(Filled(0, 0, 0));
    world.InitAndLoad();
    int answers = 0;
    world.levelPlay->ShowRewardedAd([&](bool) { ++answers; });
    world.max->ShowRewardedAd([&](bool) { ++answers; });
    world.w.RunFor(1);
    EXPECT_EQ(answers, 0) << "nothing available: no callback, as the libraries do";
}

TEST(NetworkAdapters, AShowWhileAnotherFullScreenAdIsOpenIsRefusedAndHandledAsAShowFailure)
{
    AdsWorld world(Filled(1, 1, 0));
    world.InitAndLoad();
    world.google->ShowInterstitialAd();
    world.max->ShowInterstitialAd();
    world.w.RunFor(9);
    EXPECT_EQ(AdsWorld::Network("A").Shows(AdFormat::Interstitial), 1);
    EXPECT_EQ(AdsWorld::Network("M").Shows(AdFormat::Interstitial), 0);
    EXPECT_EQ(world.w.Log().Count("MAX_Inter_Error"), 1u);
    EXPECT_EQ(world.w.Log().Count("ADMOB_Inter_End"), 1u);
}
