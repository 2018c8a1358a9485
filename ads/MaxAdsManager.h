#pragma once
// The adapter of MAX ("M"): interstitial, rewarded and app-open ads, the last banner of the banner
// chain and the medium rectangle (MREC) of the native chain. A low-memory device never initialises
// it, and nothing is ready there.
#include "ads/NetworkAdapter.h"
#include "platform/vendor/SandboxMax.h"

#include <functional>
#include <string>

namespace TovikAds
{
class MaxAdsManager : public NetworkAdapter
{
public:
    // --- Editor values ---
    /// Logger writes only while true.
    bool ShowDebug = false;

    // --- Run state ---
    /// The callback of the last rewarded show.
    std::function<void(bool)> rewardCallback;
    // Unit IDs in use, copied from the configuration by GetIds.
    std::string AppOpenAdUnitId;
    std::string bannerAdUnitId;
    std::string adUnitId;
    std::string RewardedadUnitId;
    std::string mrecAdUnitId;
    /// An MREC has been created and shown and not hidden since.
    bool NativeState = false;

    /// The registered adapter, else the first active one in the loaded scenes, else nullptr.
    static MaxAdsManager* Instance();
    void Awake() override;

    /// Does nothing on a low-memory device; otherwise starts the library with the SDK key.
    void Init();
    /// Copies the five MAX unit IDs from the Android configuration.
    void GetIds();
    void Logger(const std::string& text) const;
    /// Writes the Google adapter's CanShowAppOpen.
    void AppOpenState(bool status);
    /// Opens the library's mediation debugger.
    void OpenDebugger();

    // --- Formats, after initialisation: each subscribes its handlers ---
    void InitializeAppOpen();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void InitializeMRECAds();

    // --- Full-screen formats ---
    void LoadInterstitial();
    bool isInterstitialLoaded() const;
    void ShowInterstitialAd();
    void LoadRewardedAd();
    bool isRewardedLoaded() const;
    void ShowRewardedAd(std::function<void(bool)> callback);
    void LoadAppOpenAd();
    bool IsAppOpenAdAvailable() const;
    void ShowAppOpenAd();

    // --- Banner and MREC, at the end of their chains ---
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
    bool NativeStatus() const { return NativeState; }

private:
    bool HaveMemory() const;
    /// The four handlers of a full-screen format (subscribed once however often initialisation runs).
    void SubscribeFullScreen(platform::vendor::SandboxMax::FullScreenEvents& events, std::string loadedText,
                             std::string shown, std::string end, std::string error, bool rewarded);
    /// 0.1 s later: the banner of `native` or not goes and, for the banner or a still-wanted MREC,
    /// `event` is logged.
    void EndChain(bool native, std::string event);

    void OnSdkInitialized();
    void OnBannerLoaded(const std::string& unit, const platform::vendor::MaxAdInfo& info);
    void OnBannerLoadFailed(const std::string& unit, const platform::vendor::MaxErrorInfo& error);
    void OnMRecLoaded(const std::string& unit, const platform::vendor::MaxAdInfo& info);
    void OnMRecLoadFailed(const std::string& unit, const platform::vendor::MaxErrorInfo& error);

    static inline platform::Ref<MaxAdsManager> _Instance;
};
} // namespace TovikAds
