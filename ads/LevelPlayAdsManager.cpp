#include "ads/LevelPlayAdsManager.h"

#include "ads/AdsConfigAndroid.h"
#include "ads/AdsManager.h"
#include "ads/GoogleAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "ads/NativeAdsManager.h"

namespace TovikAds
{
using platform::vendor::AdFormat;
using platform::vendor::BannerPosition;

namespace
{
constexpr double kChainDelay = 0.1;
// One unit per format on this network: the app key selects the placements.
constexpr const char* kPlacementInterstitial = "DefaultInterstitial";
constexpr const char* kPlacementRewarded = "DefaultRewardedVideo";
constexpr const char* kPlacementBanner = "DefaultBanner";
const NetworkAdapter::ShowEventNames kInterEvents{"IS_Inter_Shown", "IS_Inter_End", "IS_Inter_Error"};
const NetworkAdapter::ShowEventNames kRewardEvents{"IS_Rewarded_Shown", "IS_Rewarded_End", "IS_Rewarded_Error"};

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

void LevelPlayAdsManager::Init()
{
    if (!Keyed()) return;
    Client().Initialize([] {
        if (auto* ads = AdsManager::Instance()) ads->LoadAd();
    });
}

bool LevelPlayAdsManager::isInterstitialLoaded() const { return Ready(AdFormat::Interstitial, kPlacementInterstitial); }
bool LevelPlayAdsManager::isRewardedLoaded() const { return Ready(AdFormat::Rewarded, kPlacementRewarded); }
void LevelPlayAdsManager::LoadInterstitial() { LoadFullScreen(AdFormat::Interstitial, kPlacementInterstitial); }
void LevelPlayAdsManager::LoadRewarded() { LoadFullScreen(AdFormat::Rewarded, kPlacementRewarded); }

void LevelPlayAdsManager::ShowInterstitialAd()
{
    ShowFullScreen(AdFormat::Interstitial, kPlacementInterstitial, kInterEvents);
}

void LevelPlayAdsManager::ShowRewardedAd(std::function<void(bool)> callback)
{
    ShowFullScreen(AdFormat::Rewarded, kPlacementRewarded, kRewardEvents, std::move(callback));
}

void LevelPlayAdsManager::ShowBanner()
{
    if (const auto* native = NativeAdsManager::Instance(); native && !native->CanShowBanner) return;
    HideBanner();
    LoadBannerAt(AdFormat::Banner, Keyed() ? kPlacementBanner : "", BannerPosition::Top, {320, 50},
                 [this](bool ok) {
                     if (ok)
                     {
                         Analytics("ad_impression_IS_Banner");
                         if (auto* google = GoogleAdsManager::Instance()) google->HideBanner();
                         if (auto* max = MaxAdsManager::Instance()) max->HideBanner();
                         return;
                     }
                     AfterRealtime(kChainDelay, [this] {
                         HideBanner();
                         if (auto* max = MaxAdsManager::Instance(); max && max->CanLoadBanner()) max->ShowBanner();
                     });
                 });
}

void LevelPlayAdsManager::HideBanner()
{
    Client().DestroyBanner(AdFormat::Banner);
}
} // namespace TovikAds
