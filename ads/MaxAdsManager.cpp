/*
 * Connects the MAX library to the ad managers. Init reads the unit IDs, hooks the SDK-ready event
 * and starts the library; OnSdkInitialized then subscribes the handlers of each format and
 * requests the first full-screen ads. Banner and MREC requests wait for ShowBanner and
 * ShowNativeBanner. Load and show calls find their unit through the ID fields that GetIds fills,
 * and an empty ID turns them into no-ops. Results come back as events, which reload through
 * AdsManager, answer rewardCallback, hide other networks' banners or end the chain after a short
 * delay.
 */
#include "ads/MaxAdsManager.h"

#include "ads/AdsConfigAndroid.h"
#include "ads/AdsManager.h"
#include "ads/DeviceTypeChecker.h"
#include "ads/GoogleAdsManager.h"
#include "ads/LevelPlayAdsManager.h"
#include "ads/NativeAdsManager.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/vendor/AdSandbox.h"

namespace TovikAds
{
using platform::vendor::MaxAdInfo;
using platform::vendor::MaxErrorInfo;
using platform::vendor::MaxReward;
using platform::vendor::MaxViewPosition;

namespace
{
// [Units: s, real time] Before a chain gives up.
constexpr double kChainDelay = 0.1;

platform::vendor::SandboxMax& Library()
{
    return platform::vendor::AdSandbox::Get().Max();
}

void Reload()
{
    // Reloading goes through AdsManager rather than this adapter's own load methods, so what is
    // loaded next is decided there. Without an AdsManager nothing is reloaded.
    if (auto* ads = AdsManager::Instance()) ads->LoadAd();
}

void SetCanShowAppOpen(bool value)
{
    // The app-open gate lives in the Google adapter and is shared by the networks. In this adapter
    // only AppOpenState can open it again; the other callers close it.
    if (auto* google = GoogleAdsManager::Instance()) google->CanShowAppOpen = value;
}
} // namespace

MaxAdsManager* MaxAdsManager::Instance()
{
    if (MaxAdsManager* registered = _Instance.Get()) return registered;
    // The search result is recorded, so later calls return at the line above while that object is
    // still there.
    _Instance = platform::FindObjectOfType<MaxAdsManager>();
    return _Instance.Get();
}

void MaxAdsManager::Awake()
{
    // The first adapter to register keeps the place; a later one does not replace it.
    if (!_Instance) _Instance = this;
}

bool MaxAdsManager::HaveMemory() const
{
    const auto* ads = AdsManager::Instance();
    // A missing AdsManager counts as enough memory, so the adapter also works in a scene without
    // one.
    return !ads || ads->HaveMemory();
}

void MaxAdsManager::Logger(const std::string& text) const
{
    if (ShowDebug) platform::Log::Info(text);
}

void MaxAdsManager::AppOpenState(bool status)
{
    SetCanShowAppOpen(status);
}

void MaxAdsManager::OpenDebugger()
{
    Library().ShowMediationDebugger();
}

void MaxAdsManager::GetIds()
{
    const AdsConfigAndroid* c = Config();
    // Without a configuration the IDs read earlier stay in use instead of being cleared.
    if (!c) return;
    AppOpenAdUnitId = c->AppLovinAppOpenID;
    bannerAdUnitId = c->AppLovinBannerID;
    adUnitId = c->AppLovinInterstitialID;
    RewardedadUnitId = c->AppLovinRewardedID;
    // The MREC unit comes from the configuration's native banner ID, because the MREC serves as
    // this network's native banner.
    mrecAdUnitId = c->AppLovinNativeBannerID;
}

void MaxAdsManager::Init()
{
    if (!HaveMemory()) return;
    GetIds();
    // Removing before adding keeps a repeated Init from running OnSdkInitialized twice for one
    // event. The handler is attached before InitializeSdk so that the event cannot be missed.
    Library().OnSdkInitializedEvent.Remove(this, &MaxAdsManager::OnSdkInitialized);
    Library().OnSdkInitializedEvent.Add(this, &MaxAdsManager::OnSdkInitialized);
    const AdsConfigAndroid* c = Config();
    Library().SetSdkKey(c ? c->AppLovinSDKKey : std::string());
    Library().InitializeSdk();
    Logger("Initializing");
}

void MaxAdsManager::OnSdkInitialized()
{
    // The three full-screen initialisers subscribe and then load at once; the banner and MREC ones
    // only subscribe.
    InitializeAppOpen();
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    InitializeMRECAds();
}

// The format handlers exist from here on: results of earlier loads go unobserved.
void MaxAdsManager::SubscribeFullScreen(platform::vendor::SandboxMax::FullScreenEvents& e, std::string loadedText,
                                        std::string shown, std::string end, std::string error, bool rewarded)
{
    // Each event's own address keys its handler, so a second initialisation replaces the first's.
    auto keyed = [this](auto& event, auto handler) {
        event.template Remove<MaxAdsManager>(this, &event);
        event.Add(this, std::move(handler), &event);
    };
    // The handlers outlive this call, so they capture the texts by value; references to the
    // parameters would dangle.
    keyed(e.OnAdLoadedEvent, [this, loadedText](const std::string&, const MaxAdInfo&) { Logger(loadedText); });
    // A failed load is only logged; no retry starts here.
    keyed(e.OnAdLoadFailedEvent, [this](const std::string&, const MaxErrorInfo& err) { Logger(err.Message); });
    keyed(e.OnAdDisplayedEvent, [shown](const std::string&, const MaxAdInfo&) {
        // Closing the gate while an ad is on screen keeps an app-open ad from being allowed on top
        // of it.
        SetCanShowAppOpen(false);
        Analytics(shown);
    });
    keyed(e.OnAdDisplayFailedEvent, [this, error, rewarded](const std::string&, const MaxErrorInfo&, const MaxAdInfo&) {
        Reload();
        // The format flag matters here: without it, a failed interstitial or app-open ad would
        // report false to the callback of a rewarded show.
        if (rewarded && rewardCallback) rewardCallback(false);
        Analytics(error);
    });
    keyed(e.OnAdHiddenEvent, [end](const std::string&, const MaxAdInfo&) {
        Reload();
        Analytics(end);
    });
    if (rewarded)
        keyed(e.OnAdReceivedRewardEvent, [this](const std::string&, const MaxReward&, const MaxAdInfo&) {
            // True is reported by the reward event alone; hiding the ad just reloads and logs. The
            // callback may be empty, hence the test.
            if (rewardCallback) rewardCallback(true);
        });
}

void MaxAdsManager::InitializeAppOpen()
{
    SubscribeFullScreen(Library().AppOpen, "Loaded AppOpen", "MAX_AppOpen_Shown", "MAX_AppOpen_End", "MAX_AppOpen_Error",
                        false);
    LoadAppOpenAd();
}

void MaxAdsManager::InitializeInterstitialAds()
{
    SubscribeFullScreen(Library().Interstitial, "Loaded Inter", "MAX_Inter_Shown", "MAX_Inter_End", "MAX_Inter_Error",
                        false);
    LoadInterstitial();
}

void MaxAdsManager::InitializeRewardedAds()
{
    SubscribeFullScreen(Library().Rewarded, "Loaded Rewarded", "MAX_Rewarded_Shown", "MAX_Rewarded_End",
                        "MAX_Rewarded_Error", true);
    LoadRewardedAd();
}

void MaxAdsManager::InitializeBannerAds()
{
    auto& e = Library().Banner;
    e.OnAdLoadedEvent.Remove(this, &MaxAdsManager::OnBannerLoaded);
    e.OnAdLoadedEvent.Add(this, &MaxAdsManager::OnBannerLoaded);
    e.OnAdLoadFailedEvent.Remove(this, &MaxAdsManager::OnBannerLoadFailed);
    e.OnAdLoadFailedEvent.Add(this, &MaxAdsManager::OnBannerLoadFailed);
}

void MaxAdsManager::InitializeMRECAds()
{
    auto& e = Library().MRec;
    e.OnAdLoadedEvent.Remove(this, &MaxAdsManager::OnMRecLoaded);
    e.OnAdLoadedEvent.Add(this, &MaxAdsManager::OnMRecLoaded);
    e.OnAdLoadFailedEvent.Remove(this, &MaxAdsManager::OnMRecLoadFailed);
    e.OnAdLoadFailedEvent.Add(this, &MaxAdsManager::OnMRecLoadFailed);
}

// --- Full-screen formats ---

void MaxAdsManager::LoadInterstitial()
{
    if (!HaveMemory()) return;
    GetIds();
    // A unit that already has an ad ready is not requested again.
    if (!adUnitId.empty() && !Library().IsInterstitialReady(adUnitId)) Library().LoadInterstitial(adUnitId);
}

bool MaxAdsManager::isInterstitialLoaded() const
{
    return HaveMemory() && !adUnitId.empty() && Library().IsInterstitialReady(adUnitId);
}

void MaxAdsManager::ShowInterstitialAd()
{
    if (!HaveMemory()) return;
    GetIds();
    // The IDs were re-read just above, so readiness is tested for the same unit that is then
    // shown.
    if (isInterstitialLoaded()) Library().ShowInterstitial(adUnitId);
}

void MaxAdsManager::LoadRewardedAd()
{
    if (!HaveMemory()) return;
    GetIds();
    if (!RewardedadUnitId.empty() && !Library().IsRewardedAdReady(RewardedadUnitId))
        Library().LoadRewardedAd(RewardedadUnitId);
}

bool MaxAdsManager::isRewardedLoaded() const
{
    return HaveMemory() && !RewardedadUnitId.empty() && Library().IsRewardedAdReady(RewardedadUnitId);
}

void MaxAdsManager::ShowRewardedAd(std::function<void(bool)> callback)
{
    if (!HaveMemory()) return;
    // The callback replaces that of the previous show and is stored before the ad starts, so the
    // event handlers find it. On a low-memory device the method has already returned and the older
    // callback stays.
    rewardCallback = std::move(callback);
    GetIds();
    if (isRewardedLoaded()) Library().ShowRewardedAd(RewardedadUnitId);
}

void MaxAdsManager::LoadAppOpenAd()
{
    GetIds();
    if (!AppOpenAdUnitId.empty() && !IsAppOpenAdAvailable()) Library().LoadAppOpenAd(AppOpenAdUnitId);
}

bool MaxAdsManager::IsAppOpenAdAvailable() const
{
    return !AppOpenAdUnitId.empty() && Library().IsAppOpenAdReady(AppOpenAdUnitId);
}

void MaxAdsManager::ShowAppOpenAd()
{
    // The gate closes before readiness is tested, so it ends up closed even when no ad is shown.
    SetCanShowAppOpen(false);
    GetIds();
    if (IsAppOpenAdAvailable()) Library().ShowAppOpenAd(AppOpenAdUnitId);
}

// --- Banner and MREC ---

void MaxAdsManager::EndChain(bool native, std::string event)
{
    // The closure owns its copy of the event name because it runs 0.1 s after this method returns.
    // Capturing this is allowed since AfterRealtime drops the call once the adapter is gone.
    AfterRealtime(kChainDelay, [this, native, event = std::move(event)] {
        if (!native)
        {
            HideBanner();
            Analytics(event);
            return;
        }
        HideNativeBanner();
        const auto* nativeAds = NativeAdsManager::Instance();
        // The flag is read after the delay, not when the load failed: if the native banner was
        // switched off in between, it is still hidden but no failure is logged.
        if (!nativeAds || nativeAds->CanShowNative) Analytics(event);
    });
}

bool MaxAdsManager::CanLoadBanner()
{
    GetIds();
    return !bannerAdUnitId.empty();
}

bool MaxAdsManager::CanLoadNativeBanner() const
{
    return !mrecAdUnitId.empty();
}

void MaxAdsManager::ShowBanner()
{
    if (const auto* native = NativeAdsManager::Instance(); native && !native->CanShowBanner) return;
    // This tests the ID from an earlier GetIds, since the re-read comes later. CanLoadBanner,
    // which re-reads the IDs, is the call to make first.
    if (bannerAdUnitId.empty()) return;
    // The current banner is hidden under its old ID before GetIds can change it.
    HideBanner();
    GetIds();
    Library().CreateBanner(bannerAdUnitId, MaxViewPosition::TopCenter);
    Library().ShowBanner(bannerAdUnitId);
    const auto* ads = AdsManager::Instance();
    const auto banner = ads ? ads->Banner : AdsManager::BannerType::None;
    // A small banner is 468 wide on a tablet and 320 elsewhere; a large one takes the screen
    // width, so 1080 gives 1080.0f. Other types keep the library's width.
    if (banner == AdsManager::BannerType::SmallBanner)
        Library().SetBannerWidth(bannerAdUnitId,
                                 DeviceTypeChecker::GetDeviceType() == ENUM_Device_Type::Tablet ? 468.0f : 320.0f);
    else if (banner == AdsManager::BannerType::LargeBanner)
        Library().SetBannerWidth(bannerAdUnitId, static_cast<float>(platform::Screen::Width()));
    Library().StopBannerAutoRefresh(bannerAdUnitId);
}

void MaxAdsManager::HideBanner()
{
    if (HaveMemory() && !bannerAdUnitId.empty()) Library().HideBanner(bannerAdUnitId);
}

void MaxAdsManager::DestroyBanner()
{
    if (HaveMemory() && !bannerAdUnitId.empty()) Library().DestroyBanner(bannerAdUnitId);
}

void MaxAdsManager::OnBannerLoaded(const std::string&, const MaxAdInfo&)
{
    Logger("Loaded Banner");
    // Other networks' banners go only once this one has loaded, so a failed load does not remove
    // them.
    if (auto* google = GoogleAdsManager::Instance()) google->HideBanner();
    if (auto* lp = LevelPlayAdsManager::Instance()) lp->HideBanner();
    Analytics("ad_impression_MAX_Banner");
}

void MaxAdsManager::OnBannerLoadFailed(const std::string&, const MaxErrorInfo& error)
{
    Logger(error.Message);
    EndChain(false, "Banner_Failed");
}

void MaxAdsManager::ShowNativeBanner()
{
    if (const auto* native = NativeAdsManager::Instance(); native && !native->CanShowNative) return;
    if (mrecAdUnitId.empty()) return;
    GetIds();
    HideNativeBanner();
    Library().CreateMRec(mrecAdUnitId, MaxViewPosition::CenterLeft);
    Library().ShowMRec(mrecAdUnitId);
    Library().StopMRecAutoRefresh(mrecAdUnitId);
    // This must follow HideNativeBanner, which resets the flag to false.
    NativeState = true;
}

void MaxAdsManager::HideNativeBanner()
{
    if (!HaveMemory() || mrecAdUnitId.empty()) return;
    Library().HideMRec(mrecAdUnitId);
    NativeState = false;
}

void MaxAdsManager::DestroyNativeBanner()
{
    if (!HaveMemory() || mrecAdUnitId.empty()) return;
    Library().DestroyMRec(mrecAdUnitId);
    NativeState = false;
}

void MaxAdsManager::OnMRecLoaded(const std::string&, const MaxAdInfo&)
{
    Logger("Loaded MREC");
    if (auto* google = GoogleAdsManager::Instance()) google->HideNativeBanner();
    Analytics("ad_impression_MAX_N_Banner");
}

void MaxAdsManager::OnMRecLoadFailed(const std::string&, const MaxErrorInfo& error)
{
    Logger(error.Message);
    // The flag falls at once, so NativeStatus stops reporting a banner before the delayed hide
    // runs.
    NativeState = false;
    EndChain(true, "N_Banner_Failed");
}
} // namespace TovikAds
