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

namespace TovikAds
{
using platform::vendor::AdFormat;
using platform::vendor::BannerPosition;

namespace
{
// [Units: s, real time] Before a chain gives up.
constexpr double kChainDelay = 0.1;

void Reload()
{
    if (auto* ads = AdsManager::Instance()) ads->LoadAd();
}

void SetCanShowAppOpen(bool value)
{
    if (auto* google = GoogleAdsManager::Instance()) google->CanShowAppOpen = value;
}

platform::Vector2 BannerSize()
{
    const auto* ads = AdsManager::Instance();
    if (ads && ads->Banner == AdsManager::BannerType::LargeBanner)
        return {static_cast<float>(platform::Screen::Width()), 50};
    return {DeviceTypeChecker::GetDeviceType() == ENUM_Device_Type::Tablet ? 468.0f : 320.0f, 50};
}
} // namespace

MaxAdsManager::MaxAdsManager() : NetworkAdapter("M", "MAX") {}

MaxAdsManager* MaxAdsManager::Instance()
{
    if (MaxAdsManager* registered = _Instance.Get()) return registered;
    _Instance = platform::FindObjectOfType<MaxAdsManager>();
    return _Instance.Get();
}

void MaxAdsManager::Awake()
{
    if (!_Instance) _Instance = this;
}

bool MaxAdsManager::HaveMemory() const
{
    const auto* ads = AdsManager::Instance();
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

void MaxAdsManager::GetIds()
{
    const AdsConfigAndroid* c = Config();
    if (!c) return;
    AppOpenAdUnitId = c->AppLovinAppOpenID;
    bannerAdUnitId = c->AppLovinBannerID;
    adUnitId = c->AppLovinInterstitialID;
    RewardedadUnitId = c->AppLovinRewardedID;
    mrecAdUnitId = c->AppLovinNativeBannerID;
}

void MaxAdsManager::Init()
{
    if (!HaveMemory()) return;
    GetIds();
    platform::Ref<MaxAdsManager> self = this;
    Client().Initialize([self] {
        if (!self) return;
        self->InitializeAppOpen();
        self->InitializeInterstitialAds();
        self->InitializeRewardedAds();
        self->InitializeBannerAds();
        self->InitializeMRECAds();
    });
    Logger("Initializing");
}

// The format handlers exist from here on: results of earlier loads go unobserved.
void MaxAdsManager::InitializeAppOpen()
{
    m_formatsReady = true;
    LoadAppOpenAd();
}

void MaxAdsManager::InitializeInterstitialAds() { LoadInterstitial(); }
void MaxAdsManager::InitializeRewardedAds() { LoadRewardedAd(); }
void MaxAdsManager::InitializeBannerAds() {}
void MaxAdsManager::InitializeMRECAds() {}

// --- Full-screen formats ---

void MaxAdsManager::LoadInterstitial()
{
    if (!HaveMemory()) return;
    GetIds();
    if (adUnitId.empty() || Ready(AdFormat::Interstitial, adUnitId)) return;
    platform::Ref<MaxAdsManager> self = this;
    Client().Load(AdFormat::Interstitial, adUnitId, [self](const std::string& error) {
        if (self && self->m_formatsReady) self->Logger(error.empty() ? "Loaded Inter" : error);
    });
}

bool MaxAdsManager::isInterstitialLoaded() const
{
    return HaveMemory() && Ready(AdFormat::Interstitial, adUnitId);
}

void MaxAdsManager::LoadRewardedAd()
{
    if (!HaveMemory()) return;
    GetIds();
    if (RewardedadUnitId.empty() || Ready(AdFormat::Rewarded, RewardedadUnitId)) return;
    platform::Ref<MaxAdsManager> self = this;
    Client().Load(AdFormat::Rewarded, RewardedadUnitId, [self](const std::string& error) {
        if (self && self->m_formatsReady) self->Logger(error.empty() ? "Loaded Rewarded" : error);
    });
}

bool MaxAdsManager::isRewardedLoaded() const
{
    return HaveMemory() && Ready(AdFormat::Rewarded, RewardedadUnitId);
}

void MaxAdsManager::LoadAppOpenAd()
{
    GetIds();
    if (AppOpenAdUnitId.empty() || IsAppOpenAdAvailable()) return;
    platform::Ref<MaxAdsManager> self = this;
    Client().Load(AdFormat::AppOpen, AppOpenAdUnitId, [self](const std::string& error) {
        if (self && self->m_formatsReady) self->Logger(error.empty() ? "Loaded AppOpen" : error);
    });
}

bool MaxAdsManager::IsAppOpenAdAvailable() const
{
    return Ready(AdFormat::AppOpen, AppOpenAdUnitId);
}

platform::vendor::SandboxAdNetwork::ShowEvents MaxAdsManager::Events(const std::string& shown, const std::string& end,
                                                                     const std::string& error, bool rewarded)
{
    platform::Ref<MaxAdsManager> self = this;
    platform::vendor::SandboxAdNetwork::ShowEvents e;
    e.opened = [self, shown] {
        if (!self) return;
        SetCanShowAppOpen(false);
        Analytics(shown);
    };
    e.closed = [self, end] {
        if (!self) return;
        Reload();
        Analytics(end);
    };
    e.failed = [self, error, rewarded](const std::string&) {
        if (!self) return;
        Reload();
        if (rewarded && self->rewardCallback) self->rewardCallback(false);
        Analytics(error);
    };
    if (rewarded)
        e.rewarded = [self](double) {
            if (self && self->rewardCallback) self->rewardCallback(true);
        };
    return e;
}

void MaxAdsManager::ShowInterstitialAd()
{
    if (!HaveMemory()) return;
    GetIds();
    if (!isInterstitialLoaded()) return;
    Client().Show(AdFormat::Interstitial, adUnitId, Events("MAX_Inter_Shown", "MAX_Inter_End", "MAX_Inter_Error", false));
}

void MaxAdsManager::ShowRewardedAd(std::function<void(bool)> callback)
{
    if (!HaveMemory()) return;
    rewardCallback = std::move(callback);
    GetIds();
    if (!isRewardedLoaded()) return;
    Client().Show(AdFormat::Rewarded, RewardedadUnitId,
                  Events("MAX_Rewarded_Shown", "MAX_Rewarded_End", "MAX_Rewarded_Error", true));
}

void MaxAdsManager::ShowAppOpenAd()
{
    SetCanShowAppOpen(false);
    GetIds();
    if (!IsAppOpenAdAvailable()) return;
    Client().Show(AdFormat::AppOpen, AppOpenAdUnitId,
                  Events("MAX_AppOpen_Shown", "MAX_AppOpen_End", "MAX_AppOpen_Error", false));
}

// --- Banner and MREC ---

void MaxAdsManager::EndChain(AdFormat format, std::string event)
{
    AfterRealtime(kChainDelay, [this, format, event = std::move(event)] {
        if (format == AdFormat::Banner)
        {
            HideBanner();
            Analytics(event);
            return;
        }
        HideNativeBanner();
        const auto* native = NativeAdsManager::Instance();
        if (!native || native->CanShowNative) Analytics(event);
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
    if (bannerAdUnitId.empty()) return;
    HideBanner();
    GetIds();
    LoadBannerAt(AdFormat::Banner, bannerAdUnitId, BannerPosition::Top, BannerSize(), [this](bool ok) {
        if (!ok)
        {
            Logger("Banner failed to load");
            return EndChain(AdFormat::Banner, "Banner_Failed");
        }
        Logger("Loaded Banner");
        if (auto* google = GoogleAdsManager::Instance()) google->HideBanner();
        if (auto* lp = LevelPlayAdsManager::Instance()) lp->HideBanner();
        Analytics("ad_impression_MAX_Banner");
    });
}

void MaxAdsManager::HideBanner()
{
    if (HaveMemory() && !bannerAdUnitId.empty()) Client().HideBanner(AdFormat::Banner);
}

void MaxAdsManager::DestroyBanner()
{
    if (HaveMemory() && !bannerAdUnitId.empty()) Client().DestroyBanner(AdFormat::Banner);
}

void MaxAdsManager::ShowNativeBanner()
{
    if (const auto* native = NativeAdsManager::Instance(); native && !native->CanShowNative) return;
    if (mrecAdUnitId.empty()) return;
    GetIds();
    HideNativeBanner();
    NativeState = true;
    LoadBannerAt(AdFormat::NativeBanner, mrecAdUnitId, BannerPosition::CenterLeft, {300, 250}, [this](bool ok) {
        if (!ok)
        {
            Logger("MREC failed to load");
            NativeState = false;
            return EndChain(AdFormat::NativeBanner, "N_Banner_Failed");
        }
        Logger("Loaded MREC");
        if (auto* google = GoogleAdsManager::Instance()) google->HideNativeBanner();
        Analytics("ad_impression_MAX_N_Banner");
    });
}

void MaxAdsManager::HideNativeBanner()
{
    if (!HaveMemory() || mrecAdUnitId.empty()) return;
    Client().HideBanner(AdFormat::NativeBanner);
    NativeState = false;
}

void MaxAdsManager::DestroyNativeBanner()
{
    if (!HaveMemory() || mrecAdUnitId.empty()) return;
    Client().DestroyBanner(AdFormat::NativeBanner);
    NativeState = false;
}
} // namespace TovikAds
