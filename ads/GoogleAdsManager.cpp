#include "ads/GoogleAdsManager.h"

#include "ads/AdsConfigAndroid.h"
#include "ads/AdsManager.h"
#include "ads/LevelPlayAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "ads/NativeAdsManager.h"
#include "platform/runtime/Engine.h"

namespace TovikAds
{
using platform::vendor::AdFormat;
using platform::vendor::BannerPosition;

namespace
{
// [Units: s, real time] Hand-over between the networks of a banner chain.
constexpr double kChainDelay = 0.1;

const NetworkAdapter::ShowEventNames kInterEvents{"ADMOB_Inter_Shown", "ADMOB_Inter_End", "ADMOB_Inter_Error"};
const NetworkAdapter::ShowEventNames kRewardEvents{"ADMOB_Rewarded_Shown", "ADMOB_Rewarded_End",
                                                   "ADMOB_Reward_Error"};
const NetworkAdapter::ShowEventNames kAppOpenEvents{"ADMOB_AppOpen_Shown", "ADMOB_AppOpen_End",
                                                    "ADMOB_AppOpen_Error"};

platform::Vector2 BannerSize()
{
    const auto* ads = AdsManager::Instance();
    return ads && ads->Banner == AdsManager::BannerType::LargeBanner ? platform::Vector2{468, 90}
                                                                      : platform::Vector2{320, 50};
}

bool BannerAllowed()
{
    const auto* native = NativeAdsManager::Instance();
    return !native || native->CanShowBanner;
}

bool NativeAllowed()
{
    const auto* native = NativeAdsManager::Instance();
    return !native || native->CanShowNative;
}
} // namespace

GoogleAdsManager::GoogleAdsManager() : NetworkAdapter("A", "AdMob") {}

GoogleAdsManager* GoogleAdsManager::Instance()
{
    if (GoogleAdsManager* registered = _Instance.Get()) return registered;
    _Instance = platform::FindObjectOfType<GoogleAdsManager>();
    return _Instance.Get();
}

void GoogleAdsManager::Awake()
{
    if (!_Instance) _Instance = this;
}

bool GoogleAdsManager::LowMemory() const
{
    const auto* ads = AdsManager::Instance();
    return ads && !ads->HaveMemory();
}

std::string GoogleAdsManager::Unit(AdFormat format) const
{
    const AdsConfigAndroid* c = Config();
    if (!c) return {};
    const bool low = LowMemory();
    switch (format)
    {
    case AdFormat::Interstitial: return low ? c->LowInterstitialID : c->InterstitialID;
    case AdFormat::Rewarded: return c->RewardedID;
    case AdFormat::RewardedInterstitial: return c->RewardedInterstitial;
    case AdFormat::AppOpen: return low ? c->LowAppOpenID : c->AppOpenID;
    case AdFormat::Banner: return low ? c->LowBanner : c->BannerID;
    case AdFormat::NativeBanner: return low ? c->LowNativeBanner : c->NativeBanner;
    }
    return {};
}

void GoogleAdsManager::Load(AdFormat format)
{
    m_units[format] = Unit(format);
    LoadFullScreen(format, m_units[format]);
}

bool GoogleAdsManager::IsLoaded(AdFormat format) const
{
    auto it = m_units.find(format);
    return it != m_units.end() && Ready(format, it->second);
}

// --- Start-up ---

void GoogleAdsManager::InitializeAdmob()
{
    Client().Initialize({});
}

void GoogleAdsManager::InitializeAppOpen()
{
    m_watchingAppState = true;
}

void GoogleAdsManager::OnApplicationFocus(bool focus)
{
    if (!focus || !m_watchingAppState || !CanShowAppOpen) return;
    if (auto* ads = AdsManager::Instance()) ads->ShowAppOpenAd();
}

// --- Full-screen formats ---

bool GoogleAdsManager::isInterstitialLoaded() const { return IsLoaded(AdFormat::Interstitial); }
bool GoogleAdsManager::isRewardedInterLoaded() const { return IsLoaded(AdFormat::RewardedInterstitial); }
bool GoogleAdsManager::isRewardedLoaded() const { return IsLoaded(AdFormat::Rewarded); }
bool GoogleAdsManager::IsAppOpenAdAvailable() const { return IsLoaded(AdFormat::AppOpen); }

void GoogleAdsManager::LoadInterstitialAd() { Load(AdFormat::Interstitial); }
void GoogleAdsManager::LoadAppOpenAd() { Load(AdFormat::AppOpen); }

void GoogleAdsManager::LoadRewardedInterstitialAd()
{
    if (!LowMemory()) Load(AdFormat::RewardedInterstitial);
}

void GoogleAdsManager::LoadRewardedAd()
{
    if (!LowMemory()) Load(AdFormat::Rewarded);
}

void GoogleAdsManager::ShowInterstitialAd()
{
    ShowFullScreen(AdFormat::Interstitial, m_units[AdFormat::Interstitial], kInterEvents, {},
                   [this] { CanShowAppOpen = false; });
}

void GoogleAdsManager::ShowRewardedInterstitialAd(std::function<void(bool)> callback)
{
    ShowFullScreen(AdFormat::RewardedInterstitial, m_units[AdFormat::RewardedInterstitial], kRewardEvents,
                   std::move(callback), [this] { CanShowAppOpen = false; });
}

void GoogleAdsManager::ShowRewardedAd(std::function<void(bool)> callback)
{
    ShowFullScreen(AdFormat::Rewarded, m_units[AdFormat::Rewarded], kRewardEvents, std::move(callback),
                   [this] { CanShowAppOpen = false; });
}

void GoogleAdsManager::ShowAppOpenAd()
{
    // All banners make way for the app-open ad and come back after it.
    ShowFullScreen(
        AdFormat::AppOpen, m_units[AdFormat::AppOpen], kAppOpenEvents, {},
        [this] {
            CanShowAppOpen = false;
            HideBanner();
            HideNativeBanner();
            if (auto* max = MaxAdsManager::Instance()) max->HideBanner();
            if (auto* lp = LevelPlayAdsManager::Instance()) lp->HideBanner();
        },
        [] {
            if (auto* ads = AdsManager::Instance()) ads->ShowBanner();
        });
}

// --- Banner chain: this network twice, then LevelPlay, then MAX ---

void GoogleAdsManager::ShowBanner()
{
    if (!BannerAllowed()) return;
    const auto* ads = AdsManager::Instance();
    const bool keep = ads && ads->BannerBehaviourOnHide == AdsManager::BannerBehavior::HideBanner;
    if (keep && Client().HasBanner(AdFormat::Banner))
    {
        Client().ShowBanner(AdFormat::Banner);
        if (auto* max = MaxAdsManager::Instance()) max->HideBanner();
        if (auto* lp = LevelPlayAdsManager::Instance()) lp->HideBanner();
        return;
    }
    RequestBanner(false);
}

void GoogleAdsManager::RequestBanner(bool secondAttempt)
{
    const AdsConfigAndroid* c = Config();
    const std::string unit = c ? (secondAttempt ? c->LowBanner : Unit(AdFormat::Banner)) : std::string();
    auto fallBack = [this] {
        AfterRealtime(kChainDelay, [this] {
            HideBanner();
            DestroyBanner();
            if (auto* lp = LevelPlayAdsManager::Instance()) lp->LoadBanner();
        });
    };
    if (unit.empty()) return fallBack();
    LoadBannerAt(AdFormat::Banner, unit, BannerPosition::Bottom, BannerSize(), [this, secondAttempt, fallBack](bool ok) {
        if (!ok) return secondAttempt ? fallBack() : RequestBanner(true);
        if (!BannerAllowed()) return HideBanner();
        Analytics("ad_impression_ADMOB_Banner");
        if (auto* max = MaxAdsManager::Instance()) max->HideBanner();
        if (auto* lp = LevelPlayAdsManager::Instance()) lp->HideBanner();
    });
}

void GoogleAdsManager::HideBanner()
{
    Client().HideBanner(AdFormat::Banner);
}

void GoogleAdsManager::DestroyBanner()
{
    Client().DestroyBanner(AdFormat::Banner);
}

// --- Native-banner chain: this network twice, then MAX ---

void GoogleAdsManager::ShowNativeBanner()
{
    if (!NativeAllowed()) return;
    const auto* ads = AdsManager::Instance();
    const bool keep = ads && ads->NativeBehaviourOnHide == AdsManager::NativeBehavior::HideNative;
    if (keep && Client().HasBanner(AdFormat::NativeBanner))
    {
        Client().ShowBanner(AdFormat::NativeBanner);
        if (auto* max = MaxAdsManager::Instance()) max->HideNativeBanner();
        return;
    }
    RequestNativeBanner(false);
}

void GoogleAdsManager::RequestNativeBanner(bool secondAttempt)
{
    const AdsConfigAndroid* c = Config();
    const std::string unit = c ? (secondAttempt ? c->LowNativeBanner : Unit(AdFormat::NativeBanner)) : std::string();
    auto fallBack = [this] {
        AfterRealtime(kChainDelay, [this] {
            HideNativeBanner();
            DestroyNativeBanner();
            if (auto* max = MaxAdsManager::Instance()) max->LoadNativeBanner();
        });
    };
    if (unit.empty()) return fallBack();
    LoadBannerAt(AdFormat::NativeBanner, unit, BannerPosition::BottomLeft, {300, 250},
                 [this, secondAttempt, fallBack](bool ok) {
                     if (!ok) return secondAttempt ? fallBack() : RequestNativeBanner(true);
                     if (!NativeAllowed()) return HideNativeBanner();
                     Analytics("ad_impression_ADMOB_N_Banner");
                     if (auto* max = MaxAdsManager::Instance()) max->HideNativeBanner();
                 });
}

void GoogleAdsManager::HideNativeBanner()
{
    Client().HideBanner(AdFormat::NativeBanner);
}

void GoogleAdsManager::DestroyNativeBanner()
{
    Client().DestroyBanner(AdFormat::NativeBanner);
}
} // namespace TovikAds
