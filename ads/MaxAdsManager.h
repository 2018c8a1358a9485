#pragma once
// The adapter of MAX ("M"): full-screen formats, the last banner of the banner chain and the medium
// rectangle of the native chain. A low-memory device never initialises it.
#include "ads/NetworkAdapter.h"

#include <functional>
#include <string>

namespace TovikAds
{
class MaxAdsManager : public NetworkAdapter
{
public:
    // --- Unit IDs, copied from the configuration by GetIds ---
    std::string BannerID;
    std::string AppOpenID;
    std::string InterstitialID;
    std::string RewardedID;
    std::string NativeBannerID;

    MaxAdsManager();
    /// The registered adapter, else the first active one in the loaded scenes, else nullptr.
    static MaxAdsManager* Instance();
    void Awake() override;

    /// Does nothing on a low-memory device.
    void Init();
    /// Copies the five MAX unit IDs from the Android configuration.
    void GetIds();

    bool isInterstitialLoaded() const;
    void ShowInterstitialAd();
    void LoadInterstitial();
    bool isRewardedLoaded() const;
    void ShowRewardedAd(std::function<void(bool)> callback);
    void LoadRewardedAd();
    bool IsAppOpenAdAvailable() const;
    void ShowAppOpenAd();
    void LoadAppOpenAd();

    // --- Banners, at the end of their chains ---
    /// Re-reads the IDs; true when there is a banner unit.
    bool CanLoadBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    /// True when there is an MREC unit.
    bool CanLoadNativeBanner() const;
    void ShowNativeBanner();
    void HideNativeBanner();
    void DestroyNativeBanner();

private:
    /// Hides the banner of `format` after the chain's hand-over delay and logs `event`.
    void EndChain(platform::vendor::AdFormat format, std::string event);

    static inline platform::Ref<MaxAdsManager> _Instance;
};
} // namespace TovikAds
