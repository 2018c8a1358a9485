#include "ads/LevelPlayAdsManager.h"

#include "ads/AdsConfigAndroid.h"
#include "ads/AdsManager.h"
#include "ads/DeviceTypeChecker.h"
#include "ads/GoogleAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "ads/NativeAdsManager.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Log.h"

namespace TovikAds
{
using platform::vendor::AdFormat;
using platform::vendor::BannerPosition;

namespace
{
// [Units: s, real time] Before the banner chain moves on to MAX.
constexpr double kChainDelay = 0.1;
// The library serves one ad of each format; the app key selects them.
constexpr const char* kPlacementInterstitial = "DefaultInterstitial";
constexpr const char* kPlacementRewarded = "DefaultRewardedVideo";
constexpr const char* kPlacementBanner = "DefaultBanner";

void Reload()
{
    if (auto* ads = AdsManager::Instance()) ads->LoadAd();
}

bool Keyed()
{
    const AdsConfigAndroid* c = NetworkAdapter::Config();
    return c && !c->LevelPlayKey.empty();
}
} // namespace

LevelPlayAdsManager::LevelPlayAdsManager() : NetworkAdapter("I", "LevelPlay") {}

void LevelPlayAdsManager::Awake()
{
    if (!_Instance) _Instance = this;
}

void LevelPlayAdsManager::Logger(const std::string& text) const
{
    if (ShowDebug) platform::Log::Info(text);
}

void LevelPlayAdsManager::AppOpenState(bool status)
{
    if (auto* google = GoogleAdsManager::Instance()) google->CanShowAppOpen = status;
}

void LevelPlayAdsManager::Init()
{
    if (!Keyed()) return;
    Client().pauseAppWhileFullScreen = true;
    platform::Ref<LevelPlayAdsManager> self = this;
    Client().Initialize([self] {
        if (!self) return;
        self->Client().pauseAppWhileFullScreen = true;
        self->Logger("LevelPlay initialization completed");
        Reload();
    });
}

void LevelPlayAdsManager::LoadInterstitial()
{
    platform::Ref<LevelPlayAdsManager> self = this;
    Client().Load(AdFormat::Interstitial, Keyed() ? kPlacementInterstitial : "", [self](const std::string& error) {
        if (self) self->Logger(error.empty() ? "Interstitial ad ready" : "Interstitial ad load failed: " + error);
    });
}

bool LevelPlayAdsManager::isInterstitialLoaded() const { return Ready(AdFormat::Interstitial, kPlacementInterstitial); }

void LevelPlayAdsManager::ShowInterstitialAd()
{
    if (!isInterstitialLoaded()) return;
    platform::Ref<LevelPlayAdsManager> self = this;
    platform::vendor::SandboxAdNetwork::ShowEvents e;
    e.opened = [self] {
        if (!self) return;
        self->Logger("Interstitial ad opened: shown successfully");
        Analytics("IS_Inter_Shown");
    };
    e.failed = [self](const std::string& error) {
        if (!self) return;
        self->Logger("Interstitial ad show failed: " + error);
        Reload();
        Analytics("IS_Inter_Error");
    };
    e.closed = [self] {
        if (!self) return;
        Reload();
        Analytics("IS_Inter_End");
    };
    Client().Show(AdFormat::Interstitial, kPlacementInterstitial, std::move(e));
}

void LevelPlayAdsManager::LoadRewarded()
{
    Client().Load(AdFormat::Rewarded, Keyed() ? kPlacementRewarded : "", {});
}

bool LevelPlayAdsManager::isRewardedLoaded() const { return Ready(AdFormat::Rewarded, kPlacementRewarded); }

void LevelPlayAdsManager::ShowRewardedAd(std::function<void(bool)> callback)
{
    if (!isRewardedLoaded()) return;
    rewardCallback = std::move(callback);
    platform::Ref<LevelPlayAdsManager> self = this;
    platform::vendor::SandboxAdNetwork::ShowEvents e;
    e.opened = [self] {
        if (self) Analytics("IS_Rewarded_Shown");
    };
    e.rewarded = [self](double) {
        if (self && self->rewardCallback) self->rewardCallback(true);
    };
    e.closed = [self] {
        if (!self) return;
        Reload();
        Analytics("IS_Rewarded_End");
    };
    e.failed = [self](const std::string&) {
        if (!self) return;
        Reload();
        if (self->rewardCallback) self->rewardCallback(false);
        Analytics("IS_Rewarded_Error");
    };
    Client().Show(AdFormat::Rewarded, kPlacementRewarded, std::move(e));
}

void LevelPlayAdsManager::ShowBanner()
{
    if (const auto* native = NativeAdsManager::Instance(); native && !native->CanShowBanner) return;
    HideBanner();
    const auto* ads = AdsManager::Instance();
    const auto banner = ads ? ads->Banner : AdsManager::BannerType::SmallBanner;
    if (banner == AdsManager::BannerType::None) return;
    const bool tablet = DeviceTypeChecker::GetDeviceType() == ENUM_Device_Type::Tablet;
    const platform::Vector2 size = banner == AdsManager::BannerType::LargeBanner
                                       ? platform::Vector2{static_cast<float>(platform::Screen::Width()) / 2, 50}
                                   : tablet ? platform::Vector2{468, 90}
                                            : platform::Vector2{320, 50};
    LoadBannerAt(AdFormat::Banner, Keyed() ? kPlacementBanner : "", BannerPosition::Top, size, [this](bool ok) {
        if (!ok)
        {
            Logger("Banner ad load failed");
            return BannerFallback();
        }
        Logger("Banner ad loaded");
        if (auto* google = GoogleAdsManager::Instance()) google->HideBanner();
        if (auto* max = MaxAdsManager::Instance()) max->HideBanner();
        Analytics("ad_impression_IS_Banner");
    });
}

void LevelPlayAdsManager::BannerFallback()
{
    AfterRealtime(kChainDelay, [this] {
        HideBanner();
        if (auto* max = MaxAdsManager::Instance(); max && max->CanLoadBanner()) max->ShowBanner();
    });
}

void LevelPlayAdsManager::HideBanner()
{
    Client().DestroyBanner(AdFormat::Banner);
}
} // namespace TovikAds
