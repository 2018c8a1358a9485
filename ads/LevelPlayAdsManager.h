#pragma once
// The adapter of LevelPlay ("I"): interstitials, rewarded ads and the middle banner of the banner
// chain. Memory does not matter to it; its initialisation ends with a reload.
#include "ads/NetworkAdapter.h"

#include <functional>

namespace TovikAds
{
class LevelPlayAdsManager : public NetworkAdapter
{
public:
    LevelPlayAdsManager();
    /// The recorded adapter only; the scene is not searched.
    static LevelPlayAdsManager* Instance() { return _Instance.Get(); }
    void Awake() override;

    void Init();
    bool isInterstitialLoaded() const;
    void ShowInterstitialAd();
    void LoadInterstitial();
    bool isRewardedLoaded() const;
    void ShowRewardedAd(std::function<void(bool)> callback);
    void LoadRewarded();

    /// Banner chain: on failure hands over to MAX.
    void ShowBanner();
    /// Removes the banner.
    void HideBanner();

private:
    static inline platform::Ref<LevelPlayAdsManager> _Instance;
};
} // namespace TovikAds
