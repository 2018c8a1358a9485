#pragma once
// The adapter of Google's network ("A"): every format, the head of the banner and native-banner
// chains, app-open ads on return to the foreground, and the package's app-open permission flag.
// Low-memory devices use the low units and get no rewarded formats.
#include "ads/NetworkAdapter.h"
#include "platform/vendor/GoogleBannerView.h"
#include "platform/vendor/GoogleFullScreenAd.h"

#include <chrono>
#include <functional>
#include <memory>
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
    /// The library's banner views (none at first).
    std::shared_ptr<platform::vendor::GoogleBannerView> bannerView;
    std::shared_ptr<platform::vendor::GoogleBannerView> nativeBanner;
    /// The library's loaded ads (none at first).
    std::shared_ptr<platform::vendor::GoogleFullScreenAd> interstitialAd;
    std::shared_ptr<platform::vendor::GoogleFullScreenAd> rewardedAd;
    std::shared_ptr<platform::vendor::GoogleFullScreenAd> rewardedInterstitialAd;
    std::shared_ptr<platform::vendor::GoogleFullScreenAd> appOpenAd;
    /// A rewarded or rewarded-interstitial ad is loaded and not yet opened.
    bool RewardedLoaded = false;
    bool RewardedInterstitialLoaded = false;
    /// How long a loaded app-open ad may be shown.
    const std::chrono::hours APPOPEN_TIMEOUT{4};
    /// Local time of the current app-open ad's load plus APPOPEN_TIMEOUT.
    Clock::time_point appOpenExpireTime{};

    /// The registered adapter, else the first active one in the loaded scenes, else nullptr.
    static GoogleAdsManager* Instance();
    void Awake() override;
    /// Full-screen ads pause the app.
    void Start() override;
    void OnDestroy() override;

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
    bool NativeStatus() const { return nativeBanner != nullptr; }

    // --- Full-screen formats ---
    void LoadInterstitialAd();
    bool isInterstitialLoaded() const;
    void ShowInterstitialAd();
    void LoadRewardedAd();
    bool isRewardedLoaded() const { return RewardedLoaded; }
    void ShowRewardedAd(std::function<void(bool)> callback);
    void LoadRewardedInterstitialAd();
    bool isRewardedInterLoaded() const { return RewardedInterstitialLoaded; }
    void ShowRewardedInterstitialAd(std::function<void(bool)> callback);
    void LoadAppOpenAd();
    /// Loaded, showable, and not older than APPOPEN_TIMEOUT.
    bool IsAppOpenAdAvailable() const;
    void ShowAppOpenAd();
    void DestroyAppOpenAd();

    // --- Helpers ---
    /// Writes `text` to the log when DebugMode is on.
    void Print(const std::string& text) const;
    platform::vendor::GoogleAdRequest CreateAdRequest() const { return {}; }
    void ClearMemory();

private:
    /// The texts and extra steps of one full-screen format's events.
    struct FullScreenHandlers;
    static const FullScreenHandlers& Handlers(platform::vendor::AdFormat format);

    bool LowMemory() const;
    /// Loads into `slot`; `loaded` hears whether an ad came, before its events are subscribed.
    void LoadFullScreen(platform::vendor::AdFormat format, const std::string& unit,
                        std::shared_ptr<platform::vendor::GoogleFullScreenAd>& slot, std::function<void(bool)> loaded);
    void Subscribe(platform::vendor::GoogleFullScreenAd& ad, const FullScreenHandlers& handlers);
    void RewardGranted(const std::string& sentence, double amount);
    void CreateBannerView(bool native, const std::string& unit, bool secondAttempt);
    void OnAppStateChanged(platform::vendor::GoogleAppState state);
    /// 0.1 s later: the view goes and LevelPlay is asked.
    void BannerFallback();
    /// 0.1 s later: the view goes and MAX is asked when it has an MREC unit.
    void NativeBannerFallback();

    // --- Banner view handlers ---
    void OnBannerLoaded();
    void OnBannerLoadFailed(const std::string& error);
    void OnNativeBannerLoaded();
    void OnNativeBannerLoadFailed(const std::string& error);
    void OnBannerOpened();
    void OnBannerClosed();
    void OnBannerPaid(const platform::vendor::GoogleAdValue& value);

    bool m_secondBanner = false;
    bool m_secondNativeBanner = false;
    int m_appStateSubscription = 0;
    static inline platform::Ref<GoogleAdsManager> _Instance;
};
} // namespace TovikAds
