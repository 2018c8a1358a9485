#pragma once
// Ad-unit IDs, keys and links of the Android build. Shared data asset; values are deployment settings.
#include "ads/AdsConfigField.h"

#include <span>
#include <string>

namespace TovikAds
{
class AdsConfigAndroid
{
public:
    // --- Google units; an empty ID means not configured ---
    std::string LowBanner = "default";
    std::string BannerID = "default";
    std::string AppOpenID = "default";
    std::string LowAppOpenID = "default";
    std::string LowInterstitialID = "default";
    std::string InterstitialID = "default";
    std::string RewardedID = "default";
    std::string RewardedInterstitial = "default";
    std::string NativeBanner = "default";
    std::string LowNativeBanner = "default";
    std::string AdmobAppID = "default";
    // --- MAX units and key ---
    std::string AppLovinBannerID = "default";
    std::string AppLovinAppOpenID = "default";
    std::string AppLovinInterstitialID = "default";
    std::string AppLovinRewardedID = "default";
    std::string AppLovinNativeBannerID = "default";
    std::string AppLovinSDKKey = "default";
    // --- LevelPlay ---
    std::string LevelPlayKey = "default";
    // --- App ---
    std::string AppName = "default";
    /// The app's store identifier, appended to the store page link.
    std::string PackageName = "default";
    std::string Version = "default";
    int BundleCode = 1;
    /// Signing settings of the release build; never shipped with the game.
    std::string KeystoreName;
    std::string KeystorePassword;
    std::string PrivacyPolicy = "policylink";
    /// Link of the remote configuration file; empty means no download.
    std::string JsonLink;

    /// Every field by name, in declaration order.
    static std::span<const AdsConfigField<AdsConfigAndroid>> Fields();
};
} // namespace TovikAds
