/*
 * Exercises the Google adapter against the sandbox library: initialisation, expiry of app-open
 * ads, return from the background, rewarded answers, log texts and banner sizes. The library
 * reports from its own thread while the adapter must call it from the main one, so the tests wait
 * with RunUntilReal and then check OffMainThreadCalls. Some tests call the adapter directly,
 * others go through the orchestrator, whose gates AllowAppOpen opens. DebugMode must be on before
 * the step whose texts are read.
 */
#include "tests/ads/AdsFixture.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/Prefs.h"
#include "platform/runtime/Time.h"
#include "platform/vendor/SandboxGoogleAds.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using namespace adstest;

namespace
{
platform::vendor::SandboxGoogleAds& GoogleLibrary()
{
    return platform::vendor::AdSandbox::Get().Google();
}

int AppOpenShows()
{
    return AdsWorld::Network("A").Shows(AdFormat::AppOpen);
}

/// App-open ads allowed by the orchestrator's gates.
void AllowAppOpen()
{
    platform::Prefs::SetInt("EnableAds", 1);
    platform::Prefs::SetInt("FirstAdMiss", 1);
}
} // namespace

TEST(GoogleAdsManager, InitialisationCompletesOffTheMainThreadAndLoadsTheAppOpenAdOnIt)
{
    AdsWorld world(Filled(1, 0, 0));
    world.google->DebugMode = true;
    world.google->InitializeAdmob();
    EXPECT_EQ(GoogleLibrary().RequestConfiguration().TestDeviceIds, std::vector<std::string>{"SIMULATOR"});
    EXPECT_EQ(GoogleLibrary().RequestConfiguration().TagForChildDirectedTreatment,
              platform::vendor::GoogleRequestConfiguration::ChildDirected::Unspecified);
    // Completion comes from a worker thread in real time. Frames alone could run out before it
    // answers.
    ASSERT_TRUE(world.RunUntilReal([&] { return world.w.Log().Contains("Initialization complete."); }));
    EXPECT_TRUE(world.w.Log().Contains("Requesting App Open ad."));
    world.w.RunFor(0.5);
    EXPECT_TRUE(world.google->IsAppOpenAdAvailable());
    // Zero shows that the completion handler handed the load over to the main thread instead of
    // calling the library where it was notified.
    EXPECT_EQ(platform::vendor::AdSandbox::Get().OffMainThreadCalls(), 0) << "the library was called from its own thread";
    EXPECT_TRUE(GoogleLibrary().AppPausedWhileFullScreen());
}

TEST(GoogleAdsManager, AnAppOpenAdLoadedFourHoursAgoIsNotShownAndTheNextLoadReplacesIt)
{
    AdsWorld world(Filled(1, 0, 0));
    world.InitAndLoad();
    AllowAppOpen();
    ASSERT_TRUE(world.google->IsAppOpenAdAvailable());
    // The limit is just under four hours because some frames have already passed since the ad
    // loaded.
    EXPECT_EQ(world.google->appOpenExpireTime - platform::Time::LocalNow() > std::chrono::minutes(239), true);

    // Only the local clock jumps. The ad is now four hours old plus the frames since its load,
    // hence past its expiry time.
    platform::Time::SkipLocalTime(std::chrono::hours(4));
    EXPECT_FALSE(world.google->IsAppOpenAdAvailable());
    world.ads->ShowAppOpenAd();
    world.w.RunFor(0.5);
    EXPECT_EQ(AppOpenShows(), 0);
    EXPECT_EQ(world.w.Log().Count("AppOpen_Failed"), 1u);

    // Taken after the refused show, so the one extra load is the work of LoadAppOpenAd.
    const int loads = AdsWorld::Network("A").Loads(AdFormat::AppOpen);
    world.google->LoadAppOpenAd();
    world.w.RunFor(0.5);
    EXPECT_EQ(AdsWorld::Network("A").Loads(AdFormat::AppOpen), loads + 1) << "the stale ad is replaced";
    EXPECT_TRUE(world.google->IsAppOpenAdAvailable());
}

TEST(GoogleAdsManager, GoingToTheBackgroundAndBackRequestsOneAppOpenAdOnTheMainThread)
{
    AdsWorld world(Filled(1, 0, 0));
    world.google->DebugMode = true;
    world.InitAndLoad();
    // If this call registered the adapter for state changes a second time, each state text below
    // would be logged twice.
    world.google->InitializeAppOpen(); // a second initialisation (after a privacy-options form)
    AllowAppOpen();
    ASSERT_TRUE(world.google->IsAppOpenAdAvailable());
    // The library itself reports from its own thread, as the real one does.
    std::mutex mutex;
    std::vector<std::thread::id> reportedOn;
    // The handler runs on the library's thread, so the vector is shared and needs the mutex while
    // reports can still arrive.
    const int subscription = GoogleLibrary().SubscribeAppStateChanged([&](platform::vendor::GoogleAppState) {
        std::lock_guard lock(mutex);
        reportedOn.push_back(std::this_thread::get_id());
    });

    platform::Application::SetFocused(false);
    platform::Application::SetFocused(true);
    ASSERT_TRUE(world.RunUntilReal([] { return AppOpenShows() > 0; }));
    // Both reports, background and foreground, must be in before the subscription ends and the
    // vector is read without the lock.
    ASSERT_TRUE(world.RunUntilReal([&] {
        std::lock_guard lock(mutex);
        return reportedOn.size() == 2;
    }));
    GoogleLibrary().UnsubscribeAppStateChanged(subscription);
    EXPECT_NE(reportedOn[0], std::this_thread::get_id());
    // Leaves time for a second app-open ad to appear, should the one return have requested two.
    world.w.RunFor(1);
    EXPECT_EQ(AppOpenShows(), 1);
    EXPECT_EQ(world.w.Log().Count("App State is Background"), 1u);
    EXPECT_EQ(world.w.Log().Count("App State is Foreground"), 1u);
    EXPECT_EQ(platform::vendor::AdSandbox::Get().OffMainThreadCalls(), 0);
}

TEST(GoogleAdsManager, AReturnWhileAnotherFullScreenAdHoldsTheFlagRequestsNothing)
{
    AdsWorld world(Filled(1, 0, 0));
    world.InitAndLoad();
    AllowAppOpen();
    world.google->CanShowAppOpen = false;
    platform::Application::SetFocused(false);
    platform::Application::SetFocused(true);
    // The predicate never holds, so this runs for the whole 0.3 s of real time and lets the
    // library's thread deliver both state changes.
    world.RunUntilReal([] { return false; }, 0.3);
    EXPECT_EQ(AppOpenShows(), 0) << "a full-screen ad's click-through";
    // A refused request would log this text, as the expired ad does. Its absence shows that the
    // adapter stopped before asking the orchestrator.
    EXPECT_EQ(world.w.Log().Count("AppOpen_Failed"), 0u) << "the orchestrator was not asked";
}

TEST(GoogleAdsManager, ARewardedShowWithNothingLoadedAnswersFalseAtOnce)
{
    AdsWorld world(Filled(0, 0, 0));
    world.google->DebugMode = true;
    std::vector<bool> answers;
    world.google->ShowRewardedInterstitialAd([&](bool earned) { answers.push_back(earned); });
    world.google->ShowRewardedAd([&](bool earned) { answers.push_back(earned); });
    // No frames have run, so both callbacks were called inside the show methods, in the order of
    // the calls.
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_TRUE(world.w.Log().Contains("Rewarded Interstitial ad is not ready yet."));

    world.google->DebugMode = false;
    // Drops the texts of the calls above, so that an empty log speaks for the next call alone.
    world.w.Log().Clear();
    world.google->ShowRewardedInterstitialAd([](bool) {});
    EXPECT_TRUE(world.w.Log().Lines().empty()) << "nothing is written without DebugMode";
}

TEST(GoogleAdsManager, EachFullScreenFormatWritesItsOwnTextsInOrder)
{
    struct Case
    {
        const char* name;
        std::function<void(GoogleAdsManager&)> show;
        std::vector<std::string> lines;
    };
    // The amount follows this text and varies, so the lines are compared by their beginning.
    const std::string paid = " received a paid event. (currency: USD, value: ";
    // The texts are matched literally, spelling included, and their order is the order in which
    // the events must be logged.
    const Case cases[] = {
        {"interstitial",
         [](GoogleAdsManager& g) { g.ShowInterstitialAd(); },
         {"Interstitial ad opening.", "Interstitial ad recorded an impression.", "Interstitial ad" + paid,
          "Interstitial ad closed."}},
        {"rewarded",
         [](GoogleAdsManager& g) { g.ShowRewardedAd([](bool) {}); },
         {"Rewarded ad opening.", "Rewarded ad recorded an impression.", "Rewarded ad" + paid,
          "Rewarded ad granted a reward: 1", "Rewarded ad closed."}},
        {"rewarded interstitial",
         [](GoogleAdsManager& g) { g.ShowRewardedInterstitialAd([](bool) {}); },
         {"Rewarded intersitial ad opening.", "Rewarded intersitial ad recorded an impression.",
          "Rewarded intersitial ad" + paid, "Rewarded interstitial granded a reward: 1", "Rewarded intersitial ad closed."}},
        {"app-open",
         [](GoogleAdsManager& g) { g.ShowAppOpenAd(); },
         {"App open ad opened.", "App open ad recorded an impression.", "App open ad" + paid, "App open ad closed."}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AdsWorld::Options o = Filled(1, 0, 0);
        // Adds units for the rewarded interstitial and app-open formats, which the default text
        // has no lines for.
        o.androidText = AndroidText("RewardedInterstitialX:Xshipped/rewarded-inter\nAppOpenIDX:Xshipped/app-open\n");
        AdsWorld world(o);
        world.google->DebugMode = true;
        world.InitAndLoad();
        EXPECT_TRUE(world.w.Log().Contains("Interstitial ad loaded."));
        EXPECT_TRUE(world.w.Log().Contains("Rewarded interstitial ad loaded."));
        EXPECT_TRUE(world.w.Log().Contains("App Open ad loaded. Please background the app and return."));
        // Removes the loading texts checked above; what remains belongs to the show.
        world.w.Log().Clear();
        c.show(*world.google);
        world.w.RunFor(12);
        std::vector<std::string> adLines;
        // rfind at position 0 is a prefix test. Hits are collected in log order with repeats kept,
        // so a missing, doubled or misplaced line makes the lists differ.
        for (const auto& line : world.w.Log().Lines())
            for (const std::string& expected : c.lines)
                if (line.text.rfind(expected, 0) == 0) adLines.push_back(expected);
        EXPECT_EQ(adLines, c.lines);
        for (const auto& line : world.w.Log().Lines())
            if (line.text.find(paid) != std::string::npos)
            {
                EXPECT_NE(line.text.back(), ')') << "the paid text has no closing parenthesis";
                // The 7 is the length of "value: ". For a line ending in "value: 5000" the rest is
                // "5000", and stoll gives 5000.
                EXPECT_GT(std::stoll(line.text.substr(line.text.find("value: ") + 7)), 0);
            }
    }
}

// Width in dp is pixels times 160 divided by dpi: 2400 * 160 / 400 = 960 and 2560 * 160 / 320 =
// 1280. The adaptive banner takes that full width, while the small banner and the native banner
// have fixed sizes for each device class.
TEST(GoogleAdsManager, BannerSizesFollowTheDeviceClassAndTheBannerSetting)
{
    struct Case
    {
        const char* device;
        AdsManager::BannerType banner;
        int width, height;
        bool adaptive;
        int nativeWidth, nativeHeight;
    };
    // phone-mid: 2400 x 1080 at 400 dpi, 960 dp wide; tablet: 2560 x 1600 at 320 dpi, 1280 dp wide.
    const Case cases[] = {
        {"phone-mid", AdsManager::BannerType::SmallBanner, 320, 50, false, 300, 250},
        {"tablet", AdsManager::BannerType::SmallBanner, 468, 90, false, 400, 400},
        {"phone-mid", AdsManager::BannerType::LargeBanner, 960, 90, true, 300, 250},
        {"tablet", AdsManager::BannerType::LargeBanner, 1280, 90, true, 400, 400},
    };
    struct DesktopAfterwards
    {
        // The device is a global setting. A destructor puts it back even when a failed ASSERT
        // leaves the test early.
        ~DesktopAfterwards() { platform::Device::Use("desktop"); }
    } restore;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.device) + (c.banner == AdsManager::BannerType::SmallBanner ? " small" : " large"));
        // Chosen before the world is built, so everything created in it already sees this device.
        ASSERT_TRUE(platform::Device::Use(c.device));
        AdsWorld world(Filled(1, 0, 0));
        world.ads->Banner = c.banner;
        world.google->RequestBanner();
        world.google->RequestNativeBanner();
        // The sizes are read from the view objects themselves, so no load has to finish, but both
        // objects must exist before they are dereferenced.
        ASSERT_TRUE(world.google->bannerView && world.google->nativeBanner);
        const auto size = world.google->bannerView->Size();
        EXPECT_EQ(size.Width, c.width);
        EXPECT_EQ(size.Height, c.height);
        EXPECT_EQ(size.Adaptive, c.adaptive);
        EXPECT_EQ(world.google->nativeBanner->Size().Width, c.nativeWidth);
        EXPECT_EQ(world.google->nativeBanner->Size().Height, c.nativeHeight);
    }
}
