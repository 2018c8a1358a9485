#pragma once
// Ad-unit IDs, keys and links of the iOS build. Filled from its text file; nothing else reads it here.
#include "ads/AdsConfigField.h"

#include <span>
#include <string>

namespace TovikAds
{
class AdsConfigIOS
{
public:
    std::string LowBanner = "default";
    std::string BannerID = "default";
    std::string AppOpenID = "default";
    std::string InterstitialID = "default";
    std::string RewardedID = "default";
    std::string RewardedInterstitial = "default";
    std::string NativeBanner = "default";
    std::string LowNativeBanner = "default";
    std::string AdmobAppID = "default";
    std::string AppLovinBannerID = "default";
    std::string AppLovinAppOpenID = "default";
    std::string AppLovinInterstitialID = "default";
    std::string AppLovinRewardedID = "default";
    std::string AppLovinNativeBannerID = "default";
    std::string AppLovinSDKKey = "default";
    std::string LevelPlayKey = "default";
    std::string AppName = "default";
    std::string PackageName = "default";
    std::string Version = "default";
    std::string BundleCode = "0";
    /// Store app identifier.
    std::string APPID = "default";
    std::string PrivacyPolicy = "policylink";
    std::string JsonLink;

    /// Every field by name, in declaration order.
    static std::span<const AdsConfigField<AdsConfigIOS>> Fields();
};
} // namespace TovikAds
