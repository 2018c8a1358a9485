#pragma once
// The adapter of LevelPlay ("I"): interstitials, rewarded ads and the middle banner of the banner
// chain, one of each at a time and addressed without unit IDs. Memory does not matter to it; its
// initialisation ends with a reload.
#include "ads/NetworkAdapter.h"

#include <functional>
#include <string>

namespace TovikAds
{
class LevelPlayAdsManager : public NetworkAdapter
{
public:
    // --- Editor values ---
    /// Logger writes only while true.
    bool ShowDebug = false;

    /// The callback of the last rewarded show.
    std::function<void(bool)> rewardCallback;

    LevelPlayAdsManager();
    /// The recorded adapter only; the scene is not searched.
    static LevelPlayAdsManager* Instance() { return _Instance.Get(); }
    void Awake() override;

    /// Starts the library with the app key; its completion reloads every ad.
    void Init();
    void Logger(const std::string& text) const;
    /// Writes the Google adapter's CanShowAppOpen.
    void AppOpenState(bool status);

    void LoadInterstitial();
    bool isInterstitialLoaded() const;
    void ShowInterstitialAd();
    void LoadRewarded();
    bool isRewardedLoaded() const;
    /// Nothing happens (and the callback is not called) when no rewarded ad is available.
    void ShowRewardedAd(std::function<void(bool)> callback);

    /// Banner chain: on failure hands over to MAX.
    void ShowBanner();
    /// Destroys the banner.
    void HideBanner();

private:
    void BannerFallback();

    static inline platform::Ref<LevelPlayAdsManager> _Instance;
};
} // namespace TovikAds
