#pragma once
// The adapter of Google's network ("A"): every format, the head of the banner and native-banner
// chains, app-open ads on return to the foreground, and the package's app-open permission flag.
// Low-memory devices use the low units and get no rewarded formats.
#include "ads/NetworkAdapter.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace TovikAds
{
class GoogleAdsManager : public NetworkAdapter
{
public:
    using Clock = std::chrono::system_clock;

    // --- Editor values ---
    /// Every message of the adapter reaches the log only while true.
    bool DebugMode = false;

    // --- Run state ---
    /// Written by the orchestrator and the MAX adapter; app-open ads on return to the foreground only
    /// while true.
    bool CanShowAppOpen = true;
    /// The callback of the last rewarded show.
    std::function<void(bool)> rewardCallback;
    /// A rewarded or rewarded-interstitial ad is loaded and not yet opened.
    bool RewardedLoaded = false;
    bool RewardedInterstitialLoaded = false;
    /// How long a loaded app-open ad may be shown.
    const std::chrono::hours APPOPEN_TIMEOUT{4};
    /// Load time of the current app-open ad plus APPOPEN_TIMEOUT.
    Clock::time_point appOpenExpireTime{};

    GoogleAdsManager();
    /// The registered adapter, else the first active one in the loaded scenes, else nullptr.
    static GoogleAdsManager* Instance();
    void Awake() override;
    /// Full-screen ads pause the app.
    void Start() override;

    // --- Start-up ---
    void Init();
    /// "SIMULATOR" as the test device; the app-open load follows the completion on the main thread.
    void InitializeAdmob();
    /// Watches the app going to the background and coming back.
    void InitializeAppOpen();

    // --- Banner ---
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void RequestBanner();
    void RequestSecondBanner();
    // --- Native banner ---
    void ShowNativeBanner();
    void HideNativeBanner();
    void DestroyNativeBanner();
    void RequestNativeBanner();
    void RequestSecondNativeBanner();
    /// True while a native banner view exists.
    bool NativeStatus() const;

    // --- Full-screen formats ---
    void LoadInterstitialAd();
    bool isInterstitialLoaded() const;
    void ShowInterstitialAd();
    void LoadRewardedAd();
    bool isRewardedLoaded() const;
    void ShowRewardedAd(std::function<void(bool)> callback);
    void LoadRewardedInterstitialAd();
    bool isRewardedInterLoaded() const;
    void ShowRewardedInterstitialAd(std::function<void(bool)> callback);
    void LoadAppOpenAd();
    /// Loaded, showable, and not older than APPOPEN_TIMEOUT.
    bool IsAppOpenAdAvailable() const;
    void ShowAppOpenAd();
    void DestroyAppOpenAd();

    // --- Helpers ---
    /// Writes `text` to the log when DebugMode is on.
    void Print(const std::string& text) const;
    void ClearMemory();

    void OnApplicationFocus(bool focus) override;

private:
    bool LowMemory() const;
    std::string Unit(platform::vendor::AdFormat format) const;
    void LoadFullScreenAd(platform::vendor::AdFormat format, const std::string& unit, const std::string& name,
                          std::function<void(bool)> loaded);
    void Show(platform::vendor::AdFormat format, platform::vendor::SandboxAdNetwork::ShowEvents events);
    void LoadBannerView(platform::vendor::AdFormat format, const std::string& unit, bool secondAttempt);
    /// 0.1 s later: the view goes and LevelPlay is asked.
    void BannerFallback();
    /// 0.1 s later: the view goes and MAX is asked when it has an MREC unit.
    void NativeBannerFallback();

    bool m_watchingAppState = false;
    // The unit each full-screen format was last loaded with, which a show uses; empty: no ad object.
    std::map<platform::vendor::AdFormat, std::string> m_units;
    static inline platform::Ref<GoogleAdsManager> _Instance;
};
} // namespace TovikAds
