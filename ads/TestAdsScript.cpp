/*
 * Gives test buttons one parameterless method per ad operation. The first group goes through
 * AdsManager, which stands above the networks; the later groups call the Google, LevelPlay and MAX
 * adapters directly, so one network can be tried on its own. Nearly all go through With, which
 * looks the service up at the moment of the press. Loading and showing are separate buttons for
 * full-screen ads, and a show needs an earlier load to have finished.
 */
#include "ads/TestAdsScript.h"

#include "ads/AdsManager.h"
#include "ads/GoogleAdsManager.h"
#include "ads/LevelPlayAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Prefs.h"
#include "platform/ui/Image.h"

namespace TovikAds
{
namespace
{
// Each operation reaches its service when there is one; a missing service leaves the button inert.
template <class Service, class F>
void With(F&& f)
{
    // The service is looked up on each press and not kept, so a button starts working as soon as
    // its service exists.
    if (Service* s = Service::Instance()) f(*s);
}
} // namespace

void TestAdsScript::ShowAds()
{
    With<AdsManager>([](AdsManager& a) { a.ShowAds(); });
}
void TestAdsScript::ShowRewardedAds()
{
    // This callback takes no argument, unlike the bool callback of the MAX adapter, and its log
    // line is the visible sign that a reward was granted.
    With<AdsManager>([](AdsManager& a) { a.ShowRewardedAds([] { platform::Log::Info("Reward Granted"); }); });
}
void TestAdsScript::ShowAppOpen()
{
    With<AdsManager>([](AdsManager& a) { a.ShowAppOpenAd(); });
}
void TestAdsScript::RemoveAds()
{
    With<AdsManager>([](AdsManager& a) { a.RemoveAds(); });
}
void TestAdsScript::RemoveAllAds()
{
    // Both removal buttons do the same thing.
    RemoveAds();
}
void TestAdsScript::RevertRemoveAds()
{
    // Writes the stored preference directly and so needs no AdsManager. No service is called, so
    // this method itself brings no ad back.
    platform::Prefs::SetInt("RemoveAds", 0);
}
void TestAdsScript::RevertRemoveAllAds()
{
    RevertRemoveAds();
}

void TestAdsScript::NativeState()
{
    platform::GameObject* controller = NativeAdsController.Get();
    if (!controller) return;
    // The new state is the opposite of what is in effect in the scene, parents included, not just
    // of the object's own switch.
    const bool on = !controller->ActiveInHierarchy();
    controller->SetActive(on);
    // Green marks the native screen as on and red as off. The button is optional; the toggle above
    // works without it.
    if (platform::Image* button = NativeButton.Get()) button->color = on ? platform::Color{0, 1, 0, 1} : platform::Color{1, 0, 0, 1};
}

void TestAdsScript::RateUs()
{
    With<AdsManager>([](AdsManager& a) { a.RateUs(); });
}
void TestAdsScript::MoreGames()
{
    With<AdsManager>([](AdsManager& a) { a.MoreGames(); });
}
void TestAdsScript::OpenPolicy()
{
    With<AdsManager>([](AdsManager& a) { a.OpenPrivacyPolicy(); });
}

void TestAdsScript::ShowAdmobBanner()
{
    With<GoogleAdsManager>([](GoogleAdsManager& g) { g.ShowBanner(); });
}
void TestAdsScript::HideAdmobBanner()
{
    With<GoogleAdsManager>([](GoogleAdsManager& g) { g.HideBanner(); });
}
void TestAdsScript::ShowAdmobInterstitial()
{
    With<GoogleAdsManager>([](GoogleAdsManager& g) { g.ShowInterstitialAd(); });
}
void TestAdsScript::LoadAdmobInterstitial()
{
    With<GoogleAdsManager>([](GoogleAdsManager& g) { g.LoadInterstitialAd(); });
}
void TestAdsScript::ShowAdmobRewardedVideo()
{
    // The empty callback means this test reports no reward result.
    With<GoogleAdsManager>([](GoogleAdsManager& g) { g.ShowRewardedAd({}); });
}
void TestAdsScript::LoadAdmobRewardedVideo()
{
    With<GoogleAdsManager>([](GoogleAdsManager& g) { g.LoadRewardedAd(); });
}
void TestAdsScript::ShowAdmobRewardedInterstitial()
{
    With<GoogleAdsManager>([](GoogleAdsManager& g) { g.ShowRewardedInterstitialAd({}); });
}
void TestAdsScript::LoadAdmobRewardedInterstitial()
{
    With<GoogleAdsManager>([](GoogleAdsManager& g) { g.LoadRewardedInterstitialAd(); });
}
void TestAdsScript::ShowAdmobNativeBanner()
{
    With<GoogleAdsManager>([](GoogleAdsManager& g) { g.ShowNativeBanner(); });
}
void TestAdsScript::HideAdmobNativeBanner()
{
    With<GoogleAdsManager>([](GoogleAdsManager& g) { g.HideNativeBanner(); });
}
void TestAdsScript::ShowAdmobAppOpen()
{
    With<GoogleAdsManager>([](GoogleAdsManager& g) { g.ShowAppOpenAd(); });
}
void TestAdsScript::LoadAdmobAppOpen()
{
    With<GoogleAdsManager>([](GoogleAdsManager& g) { g.LoadAppOpenAd(); });
}

void TestAdsScript::ShowLevelPlayBanner()
{
    With<LevelPlayAdsManager>([](LevelPlayAdsManager& l) { l.ShowBanner(); });
}
void TestAdsScript::HideLevelPlayBanner()
{
    With<LevelPlayAdsManager>([](LevelPlayAdsManager& l) { l.HideBanner(); });
}
void TestAdsScript::ShowLevelPlayInterstitial()
{
    With<LevelPlayAdsManager>([](LevelPlayAdsManager& l) { l.ShowInterstitialAd(); });
}
void TestAdsScript::LoadLevelPlayInterstitial()
{
    With<LevelPlayAdsManager>([](LevelPlayAdsManager& l) { l.LoadInterstitial(); });
}
void TestAdsScript::ShowLevelPlayRewardedVideo()
{
    With<LevelPlayAdsManager>([](LevelPlayAdsManager& l) { l.ShowRewardedAd({}); });
}
void TestAdsScript::LoadLevelPlayRewardedVideo()
{
    With<LevelPlayAdsManager>([](LevelPlayAdsManager& l) { l.LoadRewarded(); });
}

void TestAdsScript::ShowMAXBanner()
{
    // The adapter ignores this press while NativeAdsManager forbids the banner or while no banner
    // unit ID has been read yet.
    With<MaxAdsManager>([](MaxAdsManager& m) { m.ShowBanner(); });
}
void TestAdsScript::HideMAXBanner()
{
    With<MaxAdsManager>([](MaxAdsManager& m) { m.HideBanner(); });
}
void TestAdsScript::ShowMAXInterstitial()
{
    // Shows nothing unless an interstitial is ready; the press does not start a load in its place.
    With<MaxAdsManager>([](MaxAdsManager& m) { m.ShowInterstitialAd(); });
}
void TestAdsScript::LoadMAXnterstitial()
{
    // Does nothing when an interstitial is already waiting, so repeated presses do not stack
    // requests once one is ready.
    With<MaxAdsManager>([](MaxAdsManager& m) { m.LoadInterstitial(); });
}
void TestAdsScript::ShowMAXRewardedVideo()
{
    // The empty callback replaces any callback stored by an earlier rewarded show; the adapter
    // tests it before calling, so an empty one does no harm.
    With<MaxAdsManager>([](MaxAdsManager& m) { m.ShowRewardedAd({}); });
}
void TestAdsScript::LoadMAXRewardedVideo()
{
    With<MaxAdsManager>([](MaxAdsManager& m) { m.LoadRewardedAd(); });
}
void TestAdsScript::ShowMAXNativeBanner()
{
    // Needs CanShowNative and an MREC unit ID that was read before. Pressing it again hides the
    // current MREC and creates it anew.
    With<MaxAdsManager>([](MaxAdsManager& m) { m.ShowNativeBanner(); });
}
void TestAdsScript::HideMAXNativeBanner()
{
    // Also clears the adapter's NativeState, provided there is enough memory and a unit ID.
    With<MaxAdsManager>([](MaxAdsManager& m) { m.HideNativeBanner(); });
}
void TestAdsScript::ShowMAXAppOpen()
{
    // Closes the shared app-open gate even when no ad is ready to show.
    With<MaxAdsManager>([](MaxAdsManager& m) { m.ShowAppOpenAd(); });
}
void TestAdsScript::LoadMAXAppOpen()
{
    With<MaxAdsManager>([](MaxAdsManager& m) { m.LoadAppOpenAd(); });
}
} // namespace TovikAds
