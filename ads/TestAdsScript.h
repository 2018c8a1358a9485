#pragma once
// The developer's ads panel: one button per operation, driving the orchestrator and every network's
// adapter directly (the direct calls bypass all of the orchestrator's gates).
#include "platform/runtime/Component.h"

namespace platform
{
class GameObject;
class Image;
} // namespace platform

namespace TovikAds
{
class TestAdsScript : public platform::Component
{
public:
    /// The object carrying the NativeAdsController: on, the native banner replaces the banner.
    platform::Ref<platform::GameObject> NativeAdsController;
    /// The image of the button toggling it; red while it is off, green while on.
    platform::Ref<platform::Image> NativeButton;

    // --- Orchestrator ---
    void ShowAds();
    /// Writes "Reward Granted" to the log once the reward is earned.
    void ShowRewardedAds();
    void ShowAppOpen();
    void RemoveAds();
    void RemoveAllAds();
    /// Stores 0 under "RemoveAds"; banners come back only with the next ShowBanner.
    void RevertRemoveAds();
    void RevertRemoveAllAds();
    void NativeState();
    void RateUs();
    void MoreGames();
    void OpenPolicy();

    // --- Google ---
    void ShowAdmobBanner();
    void HideAdmobBanner();
    void ShowAdmobInterstitial();
    void LoadAdmobInterstitial();
    void ShowAdmobRewardedVideo();
    void LoadAdmobRewardedVideo();
    void ShowAdmobRewardedInterstitial();
    void LoadAdmobRewardedInterstitial();
    void ShowAdmobNativeBanner();
    void HideAdmobNativeBanner();
    void ShowAdmobAppOpen();
    void LoadAdmobAppOpen();

    // --- LevelPlay ---
    void ShowLevelPlayBanner();
    void HideLevelPlayBanner();
    void ShowLevelPlayInterstitial();
    void LoadLevelPlayInterstitial();
    void ShowLevelPlayRewardedVideo();
    void LoadLevelPlayRewardedVideo();

    // --- MAX ---
    void ShowMAXBanner();
    void HideMAXBanner();
    void ShowMAXInterstitial();
    /// Spelled as the panel's buttons are bound to it.
    void LoadMAXnterstitial();
    void ShowMAXRewardedVideo();
    void LoadMAXRewardedVideo();
    void ShowMAXNativeBanner();
    void HideMAXNativeBanner();
    void ShowMAXAppOpen();
    void LoadMAXAppOpen();
};
} // namespace TovikAds
