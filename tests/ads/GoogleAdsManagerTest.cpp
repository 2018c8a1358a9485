#include "tests/ads/AdsFixture.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/Prefs.h"

#include <gtest/gtest.h>

using namespace adstest;

TEST(GoogleAdsManager, InitialisationCompletesOnTheMainThreadAndLoadsAnAppOpenAd)
{
    AdsWorld world(Filled(1, 0, 0));
    world.google->DebugMode = true;
    world.google->InitializeAdmob();
    EXPECT_EQ(AdsWorld::Network("A").testDevices, std::vector<std::string>{"SIMULATOR"});
    ASSERT_TRUE(world.RunUntilReal([&] { return world.w.Log().Contains("Initialization complete."); }));
    EXPECT_TRUE(world.w.Log().Contains("Requesting App Open ad."));
    world.w.RunFor(0.5);
    EXPECT_TRUE(world.google->IsAppOpenAdAvailable());
}

TEST(GoogleAdsManager, BothBannerUnitsFailingHandTheBannerToLevelPlay)
{
    AdsWorld world(Filled(0, 0, 1));
    world.google->DebugMode = true;
    world.InitAndLoad();
    world.ads->ShowBanner();
    world.w.RunFor(0.5);
    EXPECT_EQ(AdsWorld::Network("A").Loads(AdFormat::Banner), 2) << "the normal unit, then LowBanner";
    EXPECT_EQ(world.w.Log().Count("Banner ad failed to load with error: "), 2u);
    EXPECT_FALSE(AdsWorld::Network("A").HasBanner(AdFormat::Banner));
    EXPECT_TRUE(AdsWorld::Network("I").BannerVisible(AdFormat::Banner));
    EXPECT_EQ(world.w.Log().Count("ad_impression_IS_Banner"), 1u);
}

TEST(GoogleAdsManager, AnAppOpenAdExpiresFourHoursAfterItLoaded)
{
    AdsWorld world(Filled(1, 0, 0));
    world.InitAndLoad();
    ASSERT_TRUE(world.google->IsAppOpenAdAvailable());
    const auto expiry = world.google->appOpenExpireTime;
    EXPECT_GT(expiry, GoogleAdsManager::Clock::now() + std::chrono::minutes(239));

    world.google->appOpenExpireTime = GoogleAdsManager::Clock::now() - std::chrono::seconds(1);
    EXPECT_FALSE(world.google->IsAppOpenAdAvailable()) << "loaded four hours ago";
    const int loads = AdsWorld::Network("A").Loads(AdFormat::AppOpen);
    world.google->LoadAppOpenAd();
    world.w.RunFor(0.5);
    EXPECT_EQ(AdsWorld::Network("A").Loads(AdFormat::AppOpen), loads + 1) << "the stale ad is replaced";
    EXPECT_TRUE(world.google->IsAppOpenAdAvailable());
}

TEST(GoogleAdsManager, ARewardedShowWithNothingLoadedAnswersFalseAtOnce)
{
    AdsWorld world(Filled(0, 0, 0));
    world.google->DebugMode = true;
    std::vector<bool> answers;
    world.google->ShowRewardedInterstitialAd([&](bool earned) { answers.push_back(earned); });
    world.google->ShowRewardedAd([&](bool earned) { answers.push_back(earned); });
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_TRUE(world.w.Log().Contains("Rewarded Interstitial ad is not ready yet."));

    world.google->DebugMode = false;
    world.w.Log().Clear();
    world.google->ShowRewardedInterstitialAd([](bool) {});
    EXPECT_TRUE(world.w.Log().Lines().empty()) << "nothing is written without DebugMode";
}

TEST(GoogleAdsManager, ReturningToTheForegroundRequestsAnAppOpenAdOnlyWhileAllowed)
{
    AdsWorld world(Filled(1, 0, 0));
    world.InitAndLoad();
    platform::Prefs::SetInt("EnableAds", 1);
    platform::Prefs::SetInt("FirstAdMiss", 1);
    world.google->CanShowAppOpen = false;
    platform::Application::SetFocused(false);
    platform::Application::SetFocused(true);
    EXPECT_EQ(AdsWorld::Network("A").Shows(AdFormat::AppOpen), 0) << "a full-screen ad's click-through";

    world.google->CanShowAppOpen = true;
    platform::Application::SetFocused(false);
    platform::Application::SetFocused(true);
    EXPECT_EQ(AdsWorld::Network("A").Shows(AdFormat::AppOpen), 1);
}
