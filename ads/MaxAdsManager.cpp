#include "ads/MaxAdsManager.h"

#include "ads/AdsConfigAndroid.h"
#include "ads/AdsManager.h"
#include "ads/GoogleAdsManager.h"
#include "ads/LevelPlayAdsManager.h"
#include "ads/NativeAdsManager.h"
#include "platform/runtime/Engine.h"

namespace TovikAds
{
using platform::vendor::AdFormat;
using platform::vendor::BannerPosition;

namespace
{
constexpr double kChainDelay = 0.1;
const NetworkAdapter::ShowEventNames kInterEvents{"MAX_Inter_Shown", "MAX_Inter_End", "MAX_Inter_Error"};
const NetworkAdapter::ShowEventNames kRewardEvents{"MAX_Rewarded_Shown", "MAX_Rewarded_End", "MAX_Rewarded_Error"};
const NetworkAdapter::ShowEventNames kAppOpenEvents{"MAX_AppOpen_Shown", "MAX_AppOpen_End", "MAX_AppOpen_Error"};

void BlockAppOpen()
{
    if (auto* google = GoogleAdsManager::Instance()) google->CanShowAppOpen = false;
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

void MaxAdsManager::Init()
{
    const auto* ads = AdsManager::Instance();
    if (ads && !ads->HaveMemory()) return;
    GetIds();
    Client().Initialize({});
}

void MaxAdsManager::GetIds()
{
    const AdsConfigAndroid* c = Config();
    if (!c) return;
    BannerID = c->AppLovinBannerID;
    AppOpenID = c->AppLovinAppOpenID;
    InterstitialID = c->AppLovinInterstitialID;
    RewardedID = c->AppLovinRewardedID;
    NativeBannerID = c->AppLovinNativeBannerID;
}

bool MaxAdsManager::isInterstitialLoaded() const { return Ready(AdFormat::Interstitial, InterstitialID); }
bool MaxAdsManager::isRewardedLoaded() const { return Ready(AdFormat::Rewarded, RewardedID); }
bool MaxAdsManager::IsAppOpenAdAvailable() const { return Ready(AdFormat::AppOpen, AppOpenID); }
void MaxAdsManager::LoadInterstitial() { LoadFullScreen(AdFormat::Interstitial, InterstitialID); }
void MaxAdsManager::LoadRewardedAd() { LoadFullScreen(AdFormat::Rewarded, RewardedID); }
void MaxAdsManager::LoadAppOpenAd() { LoadFullScreen(AdFormat::AppOpen, AppOpenID); }

void MaxAdsManager::ShowInterstitialAd()
{
    ShowFullScreen(AdFormat::Interstitial, InterstitialID, kInterEvents, {}, &BlockAppOpen);
}

void MaxAdsManager::ShowRewardedAd(std::function<void(bool)> callback)
{
    ShowFullScreen(AdFormat::Rewarded, RewardedID, kRewardEvents, std::move(callback), &BlockAppOpen);
}

void MaxAdsManager::ShowAppOpenAd()
{
    ShowFullScreen(AdFormat::AppOpen, AppOpenID, kAppOpenEvents, {}, &BlockAppOpen);
}

void MaxAdsManager::EndChain(AdFormat format, std::string event)
{
    AfterRealtime(kChainDelay, [this, format, event = std::move(event)] {
        Client().HideBanner(format);
        const auto* native = NativeAdsManager::Instance();
        if (format == AdFormat::Banner || !native || native->CanShowNative) Analytics(event);
    });
}

bool MaxAdsManager::CanLoadBanner()
{
    GetIds();
    return !BannerID.empty();
}

bool MaxAdsManager::CanLoadNativeBanner() const
{
    return !NativeBannerID.empty();
}

void MaxAdsManager::ShowBanner()
{
    if (const auto* native = NativeAdsManager::Instance(); native && !native->CanShowBanner) return;
    if (BannerID.empty()) return;
    LoadBannerAt(AdFormat::Banner, BannerID, BannerPosition::Top, {320, 50}, [this](bool ok) {
        if (!ok) return EndChain(AdFormat::Banner, "Banner_Failed");
        Analytics("ad_impression_MAX_Banner");
        if (auto* google = GoogleAdsManager::Instance()) google->HideBanner();
        if (auto* lp = LevelPlayAdsManager::Instance()) lp->HideBanner();
    });
}

void MaxAdsManager::HideBanner() { Client().HideBanner(AdFormat::Banner); }
void MaxAdsManager::DestroyBanner() { Client().DestroyBanner(AdFormat::Banner); }

void MaxAdsManager::ShowNativeBanner()
{
    if (const auto* native = NativeAdsManager::Instance(); native && !native->CanShowNative) return;
    if (NativeBannerID.empty()) return;
    LoadBannerAt(AdFormat::NativeBanner, NativeBannerID, BannerPosition::CenterLeft, {300, 250}, [this](bool ok) {
        if (!ok) return EndChain(AdFormat::NativeBanner, "N_Banner_Failed");
        Analytics("ad_impression_MAX_N_Banner");
        if (auto* google = GoogleAdsManager::Instance()) google->HideNativeBanner();
    });
}

void MaxAdsManager::HideNativeBanner() { Client().HideBanner(AdFormat::NativeBanner); }
void MaxAdsManager::DestroyNativeBanner() { Client().DestroyBanner(AdFormat::NativeBanner); }
} // namespace TovikAds
