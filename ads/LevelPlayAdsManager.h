#pragma once
// The adapter of LevelPlay ("I"): interstitials, rewarded ads and the middle banner of the banner
// chain, one of each at a time and addressed without unit IDs. Memory does not matter to it; its
// initialisation ends with a reload.
#include "ads/NetworkAdapter.h"
#include "platform/vendor/SandboxLevelPlay.h"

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

    /// The recorded adapter only; the scene is not searched.
    static LevelPlayAdsManager* Instance() { return _Instance.Get(); }
    void Awake() override;

    /// Starts the library with the app key; its completion reloads every ad.
    void Init();
    void Logger(const std::string& text) const;
    /// Writes the Google adapter's CanShowAppOpen.
    void AppOpenState(bool status);
    /// Opens the library's test suite.
    void LoadDebugger();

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
    /// Each handler of the group exactly once: unsubscribed, then subscribed again.
    void ResubscribeBanner();
    void ResubscribeInterstitial();
    void ResubscribeRewarded();
    void ResubscribeImpressions();
    void BannerFallback();

    void OnInitCompleted();
    // --- Banner ---
    void BannerOnAdLoaded(const platform::vendor::LevelPlayAdInfo& info);
    void BannerOnAdLoadFailed(const platform::vendor::LevelPlayError& error);
    void BannerOnAdClicked(const platform::vendor::LevelPlayAdInfo& info);
    void BannerOnAdScreenPresented(const platform::vendor::LevelPlayAdInfo& info);
    void BannerOnAdScreenDismissed(const platform::vendor::LevelPlayAdInfo& info);
    void BannerOnAdLeftApplication(const platform::vendor::LevelPlayAdInfo& info);
    // --- Interstitial ---
    void InterstitialOnAdReady(const platform::vendor::LevelPlayAdInfo& info);
    void InterstitialOnAdLoadFailed(const platform::vendor::LevelPlayError& error);
    void InterstitialOnAdOpened(const platform::vendor::LevelPlayAdInfo& info);
    void InterstitialOnAdClicked(const platform::vendor::LevelPlayAdInfo& info);
    void InterstitialOnAdShowFailed(const platform::vendor::LevelPlayError& error,
                                    const platform::vendor::LevelPlayAdInfo& info);
    void InterstitialOnAdClosed(const platform::vendor::LevelPlayAdInfo& info);
    void InterstitialOnAdShowSucceeded(const platform::vendor::LevelPlayAdInfo& info);
    // --- Rewarded ---
    void RewardedOnAdReady(const platform::vendor::LevelPlayAdInfo& info);
    void RewardedOnAdLoadFailed(const platform::vendor::LevelPlayError& error);
    void RewardedOnAdOpened(const platform::vendor::LevelPlayAdInfo& info);
    void RewardedOnAdClicked(const platform::vendor::LevelPlayPlacement& placement,
                             const platform::vendor::LevelPlayAdInfo& info);
    void RewardedOnAdClosed(const platform::vendor::LevelPlayAdInfo& info);
    void RewardedOnAdRewarded(const platform::vendor::LevelPlayPlacement& placement,
                              const platform::vendor::LevelPlayAdInfo& info);
    void RewardedOnAdShowFailed(const platform::vendor::LevelPlayError& error,
                                const platform::vendor::LevelPlayAdInfo& info);
    void ImpressionDataReady(const platform::vendor::LevelPlayImpressionData& data);

    static inline platform::Ref<LevelPlayAdsManager> _Instance;
};
} // namespace TovikAds
