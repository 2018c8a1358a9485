/*
 * Drives the LevelPlay library for three formats and passes its events back to the game. Init
 * starts the library, and its completion asks AdsManager to load ads. Interstitial and rewarded
 * handlers are attached by their own load methods, so a load has to come before a show for the
 * events to be heard. Closing a full-screen ad or failing to show it triggers the next load, which
 * keeps the cycle going. Banners are one link in a chain: a loaded one hides the Google and MAX
 * banners, a failed one hands over to MAX.
 */
#include "ads/LevelPlayAdsManager.h"

#include "ads/AdsConfigAndroid.h"
#include "ads/AdsManager.h"
#include "ads/DeviceTypeChecker.h"
#include "ads/GoogleAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "ads/NativeAdsManager.h"
#include "platform/runtime/Log.h"
#include "platform/vendor/AdSandbox.h"

namespace TovikAds
{
using platform::vendor::LevelPlayAdInfo;
using platform::vendor::LevelPlayBannerSize;
using platform::vendor::LevelPlayError;
using platform::vendor::LevelPlayImpressionData;
using platform::vendor::LevelPlayPlacement;

namespace
{
// [Units: s, real time] Before the banner chain moves on to MAX.
constexpr double kChainDelay = 0.1;

platform::vendor::SandboxLevelPlay& Library()
{
    return platform::vendor::AdSandbox::Get().LevelPlay();
}

// Goes through AdsManager instead of calling this adapter's own load methods. Without an
// AdsManager instance nothing is loaded.
void Reload()
{
    if (auto* ads = AdsManager::Instance()) ads->LoadAd();
}

// Code 7 with the description "no fill" becomes "code 7, no fill".
std::string Described(const LevelPlayError& e)
{
    return "code " + std::to_string(e.Code) + ", " + e.Description;
}

// Removing first keeps repeated calls from stacking handlers: after three LoadInterstitial calls
// each event still has one entry for this adapter, so a close is handled once. On the first call
// there is nothing to remove yet, so Remove has to accept a pair that was never added.
template <class Event, class C, class Fn>
void Resubscribe(Event& event, C* owner, Fn fn)
{
    event.Remove(owner, fn);
    event.Add(owner, fn);
}
} // namespace

void LevelPlayAdsManager::Awake()
{
    // The first adapter to wake keeps the slot; a later one does not replace it while the
    // reference is still set.
    if (!_Instance) _Instance = this;
}

void LevelPlayAdsManager::Logger(const std::string& text) const
{
    if (ShowDebug) platform::Log::Info(text);
}

// The status is not stored here, so it is lost when no Google adapter exists at the time of the
// call.
void LevelPlayAdsManager::AppOpenState(bool status)
{
    if (auto* google = GoogleAdsManager::Instance()) google->CanShowAppOpen = status;
}

void LevelPlayAdsManager::LoadDebugger()
{
    Library().LaunchTestSuite();
}

void LevelPlayAdsManager::Init()
{
    Library().SetMetaData("is_test_suite", "enable");
    // Subscribed before Library().Init below, so that a completion arriving early still finds its
    // handler.
    Resubscribe(Library().OnSdkInitializationCompletedEvent, this, &LevelPlayAdsManager::OnInitCompleted);
    Library().ValidateIntegration();
    const AdsConfigAndroid* c = Config();
    // Without a config the library is still started, with an empty key.
    Library().Init(c ? c->LevelPlayKey : std::string());
    ResubscribeBanner();
    ResubscribeImpressions();
    Library().SetPauseGame(true);
}

// The reload waits for this event so that ads are requested from a library that has finished
// starting.
void LevelPlayAdsManager::OnInitCompleted()
{
    Library().SetPauseGame(true);
    Logger("LevelPlay initialization completed");
    Reload();
}

void LevelPlayAdsManager::ResubscribeBanner()
{
    auto& l = Library();
    Resubscribe(l.BannerOnAdLoadedEvent, this, &LevelPlayAdsManager::BannerOnAdLoaded);
    Resubscribe(l.BannerOnAdLoadFailedEvent, this, &LevelPlayAdsManager::BannerOnAdLoadFailed);
    Resubscribe(l.BannerOnAdClickedEvent, this, &LevelPlayAdsManager::BannerOnAdClicked);
    Resubscribe(l.BannerOnAdScreenPresentedEvent, this, &LevelPlayAdsManager::BannerOnAdScreenPresented);
    Resubscribe(l.BannerOnAdScreenDismissedEvent, this, &LevelPlayAdsManager::BannerOnAdScreenDismissed);
    Resubscribe(l.BannerOnAdLeftApplicationEvent, this, &LevelPlayAdsManager::BannerOnAdLeftApplication);
}

void LevelPlayAdsManager::ResubscribeInterstitial()
{
    auto& l = Library();
    Resubscribe(l.InterstitialOnAdReadyEvent, this, &LevelPlayAdsManager::InterstitialOnAdReady);
    Resubscribe(l.InterstitialOnAdLoadFailedEvent, this, &LevelPlayAdsManager::InterstitialOnAdLoadFailed);
    Resubscribe(l.InterstitialOnAdOpenedEvent, this, &LevelPlayAdsManager::InterstitialOnAdOpened);
    Resubscribe(l.InterstitialOnAdClickedEvent, this, &LevelPlayAdsManager::InterstitialOnAdClicked);
    Resubscribe(l.InterstitialOnAdShowFailedEvent, this, &LevelPlayAdsManager::InterstitialOnAdShowFailed);
    Resubscribe(l.InterstitialOnAdClosedEvent, this, &LevelPlayAdsManager::InterstitialOnAdClosed);
    Resubscribe(l.InterstitialOnAdShowSucceededEvent, this, &LevelPlayAdsManager::InterstitialOnAdShowSucceeded);
}

void LevelPlayAdsManager::ResubscribeRewarded()
{
    auto& l = Library();
    Resubscribe(l.RewardedVideoOnAdReadyEvent, this, &LevelPlayAdsManager::RewardedOnAdReady);
    Resubscribe(l.RewardedVideoOnAdLoadFailedEvent, this, &LevelPlayAdsManager::RewardedOnAdLoadFailed);
    Resubscribe(l.RewardedVideoOnAdOpenedEvent, this, &LevelPlayAdsManager::RewardedOnAdOpened);
    Resubscribe(l.RewardedVideoOnAdClickedEvent, this, &LevelPlayAdsManager::RewardedOnAdClicked);
    Resubscribe(l.RewardedVideoOnAdClosedEvent, this, &LevelPlayAdsManager::RewardedOnAdClosed);
    Resubscribe(l.RewardedVideoOnAdRewardedEvent, this, &LevelPlayAdsManager::RewardedOnAdRewarded);
    Resubscribe(l.RewardedVideoOnAdShowFailedEvent, this, &LevelPlayAdsManager::RewardedOnAdShowFailed);
}

void LevelPlayAdsManager::ResubscribeImpressions()
{
    Resubscribe(Library().ImpressionDataReadyEvent, this, &LevelPlayAdsManager::ImpressionDataReady);
}

// --- Banner ---

void LevelPlayAdsManager::ShowBanner()
{
    // Leaves before HideBanner, so a refused call does not touch a banner that is already up.
    // Without a NativeAdsManager there is no veto and the banner goes ahead.
    if (const auto* native = NativeAdsManager::Instance(); native && !native->CanShowBanner) return;
    // The old banner is destroyed before the type is read. With type None, or without an
    // AdsManager, the method therefore ends with no LevelPlay banner at all.
    HideBanner();
    ResubscribeBanner();
    ResubscribeImpressions();
    const auto* ads = AdsManager::Instance();
    const auto banner = ads ? ads->Banner : AdsManager::BannerType::None;
    if (banner == AdsManager::BannerType::SmallBanner)
    {
        // Tablets get a custom 468 by 90 banner, other device types the library's standard size.
        const bool tablet = DeviceTypeChecker::GetDeviceType() == ENUM_Device_Type::Tablet;
        Library().LoadBanner(tablet ? LevelPlayBannerSize::Custom(468, 90) : LevelPlayBannerSize::Banner(),
                             platform::vendor::LevelPlayBannerPosition::Top);
    }
    else if (banner == AdsManager::BannerType::LargeBanner)
    {
        // The size is a local copy, so the adaptive flag and the width apply to this request only.
        LevelPlayBannerSize size = LevelPlayBannerSize::Smart();
        size.Adaptive = true;
        size.Width = -1;
        Library().LoadBanner(size, platform::vendor::LevelPlayBannerPosition::Top);
    }
}

void LevelPlayAdsManager::HideBanner()
{
    Library().DestroyBanner();
}

// Destroys the failed banner before MAX is asked, so the two do not overlap. If MAX is absent or
// cannot load a banner, the chain ends here with none shown.
void LevelPlayAdsManager::BannerFallback()
{
    AfterRealtime(kChainDelay, [this] {
        HideBanner();
        if (auto* max = MaxAdsManager::Instance(); max && max->CanLoadBanner()) max->ShowBanner();
    });
}

void LevelPlayAdsManager::BannerOnAdLoaded(const LevelPlayAdInfo&)
{
    Logger("Banner ad loaded");
    // The other networks' banners go only once this one has loaded, so a failed load does not take
    // down a banner that is still showing.
    if (auto* google = GoogleAdsManager::Instance()) google->HideBanner();
    if (auto* max = MaxAdsManager::Instance()) max->HideBanner();
    Analytics("ad_impression_IS_Banner");
}

void LevelPlayAdsManager::BannerOnAdLoadFailed(const LevelPlayError& error)
{
    Logger("Banner ad failed to load: " + Described(error));
    BannerFallback();
}

void LevelPlayAdsManager::BannerOnAdClicked(const LevelPlayAdInfo&) { Logger("Banner ad clicked"); }
void LevelPlayAdsManager::BannerOnAdScreenPresented(const LevelPlayAdInfo&) { Logger("Banner ad screen presented"); }
void LevelPlayAdsManager::BannerOnAdScreenDismissed(const LevelPlayAdInfo&) { Logger("Banner ad screen dismissed"); }
void LevelPlayAdsManager::BannerOnAdLeftApplication(const LevelPlayAdInfo&) { Logger("Banner ad left the application"); }

// --- Interstitial ---

void LevelPlayAdsManager::LoadInterstitial()
{
    // Handlers go on before the request, so a quick answer from the library is not missed.
    // LoadRewarded keeps the same order.
    ResubscribeInterstitial();
    ResubscribeImpressions();
    Library().LoadInterstitial();
}

bool LevelPlayAdsManager::isInterstitialLoaded() const { return Library().IsInterstitialReady(); }

void LevelPlayAdsManager::ShowInterstitialAd()
{
    // With no ad ready the call does nothing and does not start a load.
    if (isInterstitialLoaded()) Library().ShowInterstitial();
}

void LevelPlayAdsManager::InterstitialOnAdReady(const LevelPlayAdInfo&) { Logger("Interstitial ad ready"); }

// Only logs. Asking for a new load here could loop for as long as loads keep failing.
void LevelPlayAdsManager::InterstitialOnAdLoadFailed(const LevelPlayError& error)
{
    Logger("Interstitial ad failed to load: " + Described(error));
}

void LevelPlayAdsManager::InterstitialOnAdOpened(const LevelPlayAdInfo&)
{
    Logger("Interstitial ad opened: shown successfully");
    Analytics("IS_Inter_Shown");
}

void LevelPlayAdsManager::InterstitialOnAdClicked(const LevelPlayAdInfo&) { Logger("Interstitial ad clicked"); }

// No close handler can be relied on after a failed show, so the reload is requested here as well.
void LevelPlayAdsManager::InterstitialOnAdShowFailed(const LevelPlayError& error, const LevelPlayAdInfo&)
{
    Logger("Interstitial ad failed to show: " + Described(error));
    Reload();
    Analytics("IS_Inter_Error");
}

void LevelPlayAdsManager::InterstitialOnAdClosed(const LevelPlayAdInfo&)
{
    Reload();
    Analytics("IS_Inter_End");
}

void LevelPlayAdsManager::InterstitialOnAdShowSucceeded(const LevelPlayAdInfo&) {}

// --- Rewarded ---

void LevelPlayAdsManager::LoadRewarded()
{
    ResubscribeRewarded();
    ResubscribeImpressions();
    Library().LoadRewardedVideo();
}

bool LevelPlayAdsManager::isRewardedLoaded() const { return Library().IsRewardedVideoAvailable(); }

void LevelPlayAdsManager::ShowRewardedAd(std::function<void(bool)> callback)
{
    if (!isRewardedLoaded()) return;
    // Stored before the show, because the reward and show-failed handlers read it. It stays set
    // afterwards until the next successful request replaces it.
    rewardCallback = std::move(callback);
    Library().ShowRewardedVideo();
}

void LevelPlayAdsManager::RewardedOnAdReady(const LevelPlayAdInfo&) {}
void LevelPlayAdsManager::RewardedOnAdLoadFailed(const LevelPlayError&) {}
void LevelPlayAdsManager::RewardedOnAdClicked(const LevelPlayPlacement&, const LevelPlayAdInfo&) {}
void LevelPlayAdsManager::RewardedOnAdOpened(const LevelPlayAdInfo&) { Analytics("IS_Rewarded_Shown"); }

void LevelPlayAdsManager::RewardedOnAdClosed(const LevelPlayAdInfo&)
{
    Reload();
    Analytics("IS_Rewarded_End");
}

void LevelPlayAdsManager::RewardedOnAdRewarded(const LevelPlayPlacement&, const LevelPlayAdInfo&)
{
    // Calling an empty std::function throws, so a caller that passed no callback is skipped.
    if (rewardCallback) rewardCallback(true);
}

void LevelPlayAdsManager::RewardedOnAdShowFailed(const LevelPlayError&, const LevelPlayAdInfo&)
{
    // The next load is requested before the caller hears false, so it is already under way when
    // the callback runs.
    Reload();
    if (rewardCallback) rewardCallback(false);
    Analytics("IS_Rewarded_Error");
}

void LevelPlayAdsManager::ImpressionDataReady(const LevelPlayImpressionData&) {}
} // namespace TovikAds
