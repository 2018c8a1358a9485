/*
 * Drives an ad test panel's buttons against three sandbox networks, keyed "A", "I" and "M", and
 * checks the requests, shows and banners that follow. A Panel builds the world, wires the script
 * to its native switch and button, then initialises and loads the ads. A test presses a button by
 * calling the script's method, lets simulated time run, and reads the result from the networks'
 * counters, the log or the scene. The counters are running totals, so a test either takes a total
 * before the press and compares, or starts from a new Panel.
 */
#include "tests/ads/AdsFixture.h"

#include "ads/NativeAdsController.h"
#include "ads/TestAdsScript.h"
#include "platform/runtime/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

using namespace adstest;
using platform::vendor::AdSandbox;

namespace
{
// The panel as the start screen carries it: the script, its native switch (off) and the switch's button.
struct Panel
{
    // Declared before the script reference, so it is built first and destroyed last: the reference
    // never outlives the world.
    AdsWorld world;
    platform::Ref<TestAdsScript> script;

    // A fill of 1 gives a network ads to serve and 0 gives it none. The tests here pass the same
    // fill for all three networks.
    explicit Panel(AdsWorld::Options o = Filled(1, 1, 1)) : world(o)
    {
        auto& nativeSwitch = platform::GameObject::Create("NativeAdsController");
        // Switched off before the controller is added, so the first NativeState press turns it on.
        nativeSwitch.SetActive(false);
        nativeSwitch.AddComponent<NativeAdsController>();
        auto& canvas = platform::DefaultControls::CreateCanvas("AdsTestCanvas");
        auto& button = platform::DefaultControls::CreateImage("NativeState", canvas.transform(), {100, 40});
        script = canvas.gameObject().AddComponent<TestAdsScript>();
        script->NativeAdsController = nativeSwitch;
        script->NativeButton = button;
        // Comes last, so that whatever initialising sets off finds the script with its switch and
        // button in place.
        world.InitAndLoad();
    }
};

// Returns the total requests for one format so far, not a change. Requests made while the Panel
// was set up may be in it, so callers keep an earlier total to compare with.
int Loads(const char* letter, AdFormat format)
{
    return AdsWorld::Network(letter).Loads(format);
}

int Shows(const char* letter, AdFormat format)
{
    return AdsWorld::Network(letter).Shows(format);
}
} // namespace

// Walks a table with one row per button and gives each row a new Panel, so no row inherits ads,
// banners or counts from the one before. The row's kind picks the fill, the waiting time and the
// check.
TEST(TestAdsScript, EveryNetworkButtonLoadsOrShowsItsFormatOnItsNetwork)
{
    using T = TestAdsScript;
    enum class Kind
    {
        Load,
        Show,
        ShowBanner,
        HideBanner
    };
    struct Case
    {
        const char* name;
        // A member pointer lets one loop press every button; the handlers in the table take no
        // arguments and return nothing.
        void (T::*run)();
        const char* letter;
        AdFormat format;
        Kind kind;
        /// Run first (a banner shown, so there is something to hide).
        void (T::*before)() = nullptr;
    };
    // Only the hide rows name a method to run first; in the others it stays null and the loop
    // skips that step. A button added to the script needs a row here to be covered.
    const Case cases[] = {
        {"ShowAdmobBanner", &T::ShowAdmobBanner, "A", AdFormat::Banner, Kind::ShowBanner},
        {"HideAdmobBanner", &T::HideAdmobBanner, "A", AdFormat::Banner, Kind::HideBanner, &T::ShowAdmobBanner},
        {"ShowAdmobInterstitial", &T::ShowAdmobInterstitial, "A", AdFormat::Interstitial, Kind::Show},
        {"LoadAdmobInterstitial", &T::LoadAdmobInterstitial, "A", AdFormat::Interstitial, Kind::Load},
        {"ShowAdmobRewardedVideo", &T::ShowAdmobRewardedVideo, "A", AdFormat::Rewarded, Kind::Show},
        {"LoadAdmobRewardedVideo", &T::LoadAdmobRewardedVideo, "A", AdFormat::Rewarded, Kind::Load},
        {"ShowAdmobRewardedInterstitial", &T::ShowAdmobRewardedInterstitial, "A", AdFormat::RewardedInterstitial,
         Kind::Show},
        {"LoadAdmobRewardedInterstitial", &T::LoadAdmobRewardedInterstitial, "A", AdFormat::RewardedInterstitial,
         Kind::Load},
        {"ShowAdmobNativeBanner", &T::ShowAdmobNativeBanner, "A", AdFormat::NativeBanner, Kind::ShowBanner},
        {"HideAdmobNativeBanner", &T::HideAdmobNativeBanner, "A", AdFormat::NativeBanner, Kind::HideBanner, &T::ShowAdmobNativeBanner},
        {"ShowAdmobAppOpen", &T::ShowAdmobAppOpen, "A", AdFormat::AppOpen, Kind::Show},
        {"LoadAdmobAppOpen", &T::LoadAdmobAppOpen, "A", AdFormat::AppOpen, Kind::Load},
        {"ShowLevelPlayBanner", &T::ShowLevelPlayBanner, "I", AdFormat::Banner, Kind::ShowBanner},
        {"HideLevelPlayBanner", &T::HideLevelPlayBanner, "I", AdFormat::Banner, Kind::HideBanner, &T::ShowLevelPlayBanner},
        {"ShowLevelPlayInterstitial", &T::ShowLevelPlayInterstitial, "I", AdFormat::Interstitial, Kind::Show},
        {"LoadLevelPlayInterstitial", &T::LoadLevelPlayInterstitial, "I", AdFormat::Interstitial, Kind::Load},
        {"ShowLevelPlayRewardedVideo", &T::ShowLevelPlayRewardedVideo, "I", AdFormat::Rewarded, Kind::Show},
        {"LoadLevelPlayRewardedVideo", &T::LoadLevelPlayRewardedVideo, "I", AdFormat::Rewarded, Kind::Load},
        {"ShowMAXBanner", &T::ShowMAXBanner, "M", AdFormat::Banner, Kind::ShowBanner},
        {"HideMAXBanner", &T::HideMAXBanner, "M", AdFormat::Banner, Kind::HideBanner, &T::ShowMAXBanner},
        {"ShowMAXInterstitial", &T::ShowMAXInterstitial, "M", AdFormat::Interstitial, Kind::Show},
        {"LoadMAXnterstitial", &T::LoadMAXnterstitial, "M", AdFormat::Interstitial, Kind::Load},
        {"ShowMAXRewardedVideo", &T::ShowMAXRewardedVideo, "M", AdFormat::Rewarded, Kind::Show},
        {"LoadMAXRewardedVideo", &T::LoadMAXRewardedVideo, "M", AdFormat::Rewarded, Kind::Load},
        {"ShowMAXNativeBanner", &T::ShowMAXNativeBanner, "M", AdFormat::NativeBanner, Kind::ShowBanner},
        {"HideMAXNativeBanner", &T::HideMAXNativeBanner, "M", AdFormat::NativeBanner, Kind::HideBanner, &T::ShowMAXNativeBanner},
        {"ShowMAXAppOpen", &T::ShowMAXAppOpen, "M", AdFormat::AppOpen, Kind::Show},
        {"LoadMAXAppOpen", &T::LoadMAXAppOpen, "M", AdFormat::AppOpen, Kind::Load},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A network with nothing to fill holds no ad, so a load is always a new request.
        const double fill = c.kind == Kind::Load ? 0 : 1;
        Panel p(Filled(fill, fill, fill));
        auto& network = AdsWorld::Network(c.letter);
        // Taken once the Panel has done its initial loading, so those requests are not credited to
        // the button.
        const int loads = Loads(c.letter, c.format), shows = Shows(c.letter, c.format);
        if (c.before)
        {
            (p.script.Get()->*c.before)();
            p.world.w.RunFor(1.5);
            // Without this a hide row would pass on a banner that never appeared. A failed assert
            // leaves the whole test, so later rows do not run.
            ASSERT_TRUE(network.BannerVisible(c.format));
        }
        (p.script.Get()->*c.run)();
        // A load only has to send its request, for which 0.05 s is enough; a show or a banner
        // change gets 1.5 s to take effect.
        p.world.w.RunFor(c.kind == Kind::Load ? 0.05 : 1.5);
        switch (c.kind)
        {
        // A load may send more than one request within the wait, so a rise is enough. A show must
        // add exactly one.
        case Kind::Load: EXPECT_GT(Loads(c.letter, c.format), loads); break;
        case Kind::Show: EXPECT_EQ(Shows(c.letter, c.format), shows + 1); break;
        case Kind::ShowBanner: EXPECT_TRUE(network.BannerVisible(c.format)); break;
        case Kind::HideBanner: EXPECT_FALSE(network.BannerVisible(c.format)); break;
        }
    }
}

TEST(TestAdsScript, NativeStateSwapsTheBannerForTheNativeBannerAndColoursItsButton)
{
    Panel p;
    const platform::Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    // The switch starts off, so three presses give on, off, on. The last one shows that the toggle
    // works again after a full round.
    for (const bool on : {true, false, true})
    {
        SCOPED_TRACE(on);
        p.script->NativeState();
        EXPECT_EQ(p.script->NativeAdsController->ActiveInHierarchy(), on);
        EXPECT_EQ(p.script->NativeButton->color, on ? green : red);
        EXPECT_EQ(p.world.native->CanShowNative, on) << "the native banner replaces the banner while on";
    }
}

TEST(TestAdsScript, RevertRemoveAdsAllowsInterstitialsAtOnceButBringsNoBannerBack)
{
    Panel p;
    p.script->RemoveAds();
    p.world.w.RunFor(1.5);
    // Taken after the removal has settled, so the next check sees only what ShowAds adds.
    const int shows = Shows("A", AdFormat::Interstitial);
    p.script->ShowAds();
    p.world.w.RunFor(1);
    EXPECT_EQ(Shows("A", AdFormat::Interstitial), shows) << "removed";

    p.script->RevertRemoveAds();
    // The default of -1 tells a stored 0 from a key that was deleted.
    EXPECT_EQ(platform::Prefs::GetInt("RemoveAds", -1), 0);
    p.world.w.RunFor(3);
    EXPECT_FALSE(AdsWorld::Network("A").BannerVisible(AdFormat::Banner)) << "no banner until ShowBanner";
    // No new InitAndLoad comes between the revert and this call: the interstitial must be ready to
    // show from the state the revert left.
    p.script->ShowAds();
    p.world.w.RunFor(1);
    EXPECT_EQ(Shows("A", AdFormat::Interstitial), shows + 1);
}

// Runs two fills on three networks, six Panels in all. The handlers are pressed with no reward
// callback, so both endings must cope with having nobody to tell.
TEST(TestAdsScript, RewardedShowsWithoutACallbackEndQuietlyWhetherEarnedOrFailed)
{
    using T = TestAdsScript;
    const std::pair<const char*, void (T::*)()> shows[] = {
        {"A", &T::ShowAdmobRewardedVideo}, {"I", &T::ShowLevelPlayRewardedVideo}, {"M", &T::ShowMAXRewardedVideo}};
    for (const double fill : {1.0, 0.0})
        for (const auto& [letter, show] : shows)
        {
            SCOPED_TRACE(std::string(letter) + (fill > 0 ? " earned" : " failed"));
            Panel p(Filled(fill, fill, fill));
            (p.script.Get()->*show)();
            p.world.w.RunFor(20);
            // Exact totals work here because a new Panel starts the count at zero: one show with a
            // fill of 1, none with a fill of 0.
            EXPECT_EQ(Shows(letter, AdFormat::Rewarded), fill > 0 ? 1 : 0);
            // Neither a full-screen ad nor a hold on the engine may be left behind, or the game
            // would stay stopped after the ad.
            EXPECT_FALSE(AdSandbox::Get().FullScreenOpen());
            EXPECT_FALSE(p.world.w.engine().Held());
        }
}

TEST(TestAdsScript, TheOrchestratorsRewardedAdLogsTheRewardOnceEarned)
{
    Panel p;
    p.script->ShowRewardedAds();
    p.world.w.RunFor(20);
    // An exact count catches a reward granted twice as well as one that never came.
    EXPECT_EQ(p.world.w.Log().Count("Reward Granted"), 1u);
}
