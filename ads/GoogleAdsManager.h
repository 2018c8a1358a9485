#pragma once
// The adapter of Google's network ("A"): every format, and the head of the banner and native-banner
// chains. Low-memory devices use the low units and get no rewarded formats.
#include "ads/NetworkAdapter.h"

#include <functional>
#include <map>
#include <string>

namespace TovikAds
{
class GoogleAdsManager : public NetworkAdapter
{
public:
    /// Written by the orchestrator and the MAX adapter; app-open ads on return to the foreground only
    /// while true.
    bool CanShowAppOpen = true;

    GoogleAdsManager();
    /// The registered adapter, else the first active one in the loaded scenes, else nullptr.
    static GoogleAdsManager* Instance();
    void Awake() override;

    // --- Start-up ---
    void InitializeAdmob();
    /// Watches the app returning to the foreground for app-open ads.
    void InitializeAppOpen();

    // --- Full-screen formats ---
    bool isInterstitialLoaded() const;
    void ShowInterstitialAd();
    void LoadInterstitialAd();
    bool isRewardedInterLoaded() const;
    bool isRewardedLoaded() const;
    void ShowRewardedInterstitialAd(std::function<void(bool)> callback);
    void ShowRewardedAd(std::function<void(bool)> callback);
    void LoadRewardedInterstitialAd();
    void LoadRewardedAd();
    bool IsAppOpenAdAvailable() const;
    void ShowAppOpenAd();
    void LoadAppOpenAd();

    // --- Banners ---
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void ShowNativeBanner();
    void HideNativeBanner();
    void DestroyNativeBanner();

    void OnApplicationFocus(bool focus) override;

private:
    bool LowMemory() const;
    std::string Unit(platform::vendor::AdFormat format) const;
    void Load(platform::vendor::AdFormat format);
    bool IsLoaded(platform::vendor::AdFormat format) const;
    void RequestBanner(bool secondAttempt);
    void RequestNativeBanner(bool secondAttempt);

    bool m_watchingAppState = false;
    // The unit each format was last loaded with: the one a show must use.
    std::map<platform::vendor::AdFormat, std::string> m_units;
    static inline platform::Ref<GoogleAdsManager> _Instance;
};
} // namespace TovikAds
