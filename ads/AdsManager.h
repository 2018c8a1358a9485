#pragma once
// The ad orchestrator: the gates every request passes (removal, remote switch-off, the skipped first
// interstitial, every-second interstitial, device memory), the network order with fall-through, the
// single reload routine and the package's start-up.
#include "ads/AdsOrder.h"
#include "platform/runtime/Component.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace TovikAds
{
class GoogleAdsManager;
class LevelPlayAdsManager;
class MaxAdsManager;

class AdsManager : public platform::Component
{
public:
    enum class BannerType
    {
        SmallBanner = 0,
        LargeBanner = 1,
        None = 2
    };
    enum class BannerBehavior
    {
        HideBanner = 0,
        DestroyBanner = 1
    };
    enum class NativeBehavior
    {
        HideNative = 0,
        DestroyNative = 1
    };
    enum class Ram
    {
        None = 0,
        RAM_1024 = 1,
        RAM_2048 = 2,
        RAM_3072 = 3
    };

    // --- Editor values ---
    /// None switches the banner off.
    BannerType Banner = BannerType::None;
    BannerBehavior BannerBehaviourOnHide = BannerBehavior::DestroyBanner;
    NativeBehavior NativeBehaviourOnHide = NativeBehavior::DestroyNative;
    /// The memory class a device must reach for the full ad set.
    Ram Memory = Ram::RAM_1024;
    /// Only every second interstitial request is served. Overwritten by the remote configuration.
    bool ShowAds50Percent = false;
    /// Alternating state of the every-second rule; starts true every run.
    bool showAdToggle = true;
    /// Skip the first interstitial request of an install; app-open ads wait for it.
    bool FirstMissAd = false;

    // --- Run state ---
    platform::Ref<GoogleAdsManager> googleAdsManager;
    platform::Ref<MaxAdsManager> maxAdsManager;
    platform::Ref<LevelPlayAdsManager> levelPlayAdsManager;
    /// [Units: MB] Total system memory, read once per run.
    int deviceMem = 0;
    /// [Units: MB] Threshold chosen by Memory.
    int deviceMemNeeded = 0;
    /// Ads switched off for this app version by the remote configuration.
    bool Disable = false;
    bool DisableInhouse = false;
    /// Network orders: letters "A", "I", "M"; other characters are skipped. No value (a remote entry
    /// without the key) makes every request of that kind fail with a logged error.
    std::optional<std::string> InterstitalAdsOrder = "AIM";
    std::optional<std::string> RewardedAdsOrder = "AIM";
    std::vector<AdsOrder> interstitialOrder;
    std::vector<AdsOrder> rewardedOrder;

    /// The registered orchestrator, else the first active one in the loaded scenes, else nullptr.
    static AdsManager* Instance();

    void Awake() override;
    /// Starts the start-up routine.
    void Start() override;

    // --- Start-up and loading ---
    /// Initialises the adapters, then LoadAd.
    void Init();
    void GetRam();
    bool HaveMemory() const;
    /// Stops the reload routine if it runs, starts a new one and sets the time scale to 1.
    void LoadAd();
    void ClearMemory();

    // --- Orders ---
    /// Rebuilds both order arrays from the order strings. Throws when a string has no value.
    void AssignOrder();
    /// Rewrites the existing elements from the strings, without resizing. Throws when a string has no
    /// value or is longer than its array.
    void UpdateList();

    // --- Requests ---
    void ShowAds();
    void ShowRewardedAds();
    /// `rewardedAction` runs once the reward is earned.
    void ShowRewardedAds(std::function<void()> rewardedAction);
    void ShowAppOpenAd();
    void ShowBanner();
    void ShowNativeAd();

    // --- Removal and links ---
    void RemoveAds();
    /// Whether "RemoveAds" holds a non-zero value (absent reads as 0).
    bool NoAdsPurchased() const;
    void RateUs();
    void MoreGames();
    void OpenPrivacyPolicy();

    // --- Internal steps ---
    void InterstitialAds();
    /// `rewardedAction(earned)`: true once the reward is earned, false when the ad failed to show.
    void RewardedAds(std::function<void(bool)> rewardedAction);
    void AppOpenAds();
    void BannerAds();
    void NativeBannerAds();
    platform::Routine LoadingAds();

    /// The store page address; the app's PackageName is appended.
    std::string StorePageLink = "https://play.google.com/store/apps/details?id=";

private:
    platform::Routine StartUp();
    platform::Routine ShowBannerLater(float seconds);
    void HideAllBanners();
    void SetCanShowAppOpen(bool value);

    platform::Coroutine m_loading;
    static inline platform::Ref<AdsManager> _Instance;
};
} // namespace TovikAds
