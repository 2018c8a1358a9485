/*
 * Supplies the iOS counterpart of the field table, so that the same SetField template can fill
 * this asset from its text file.
 */
#include "ads/AdsConfigIOS.h"

#include <array>

namespace TovikAds
{
std::span<const AdsConfigField<AdsConfigIOS>> AdsConfigIOS::Fields()
{
    using C = AdsConfigIOS;
    // BundleCode is a string here, so SetField stores it unparsed: "1.2" is accepted, whereas the
    // Android table's int BundleCode would log an error and keep its old number. A member left out
    // of this list is reported as not found when a file names it.
    static const std::array<AdsConfigField<C>, 23> fields{{
        {"LowBanner", &C::LowBanner},
        {"BannerID", &C::BannerID},
        {"AppOpenID", &C::AppOpenID},
        {"InterstitialID", &C::InterstitialID},
        {"RewardedID", &C::RewardedID},
        {"RewardedInterstitial", &C::RewardedInterstitial},
        {"NativeBanner", &C::NativeBanner},
        {"LowNativeBanner", &C::LowNativeBanner},
        {"AdmobAppID", &C::AdmobAppID},
        {"AppLovinBannerID", &C::AppLovinBannerID},
        {"AppLovinAppOpenID", &C::AppLovinAppOpenID},
        {"AppLovinInterstitialID", &C::AppLovinInterstitialID},
        {"AppLovinRewardedID", &C::AppLovinRewardedID},
        {"AppLovinNativeBannerID", &C::AppLovinNativeBannerID},
        {"AppLovinSDKKey", &C::AppLovinSDKKey},
        {"LevelPlayKey", &C::LevelPlayKey},
        {"AppName", &C::AppName},
        {"PackageName", &C::PackageName},
        {"Version", &C::Version},
        {"BundleCode", &C::BundleCode},
        {"APPID", &C::APPID},
        {"PrivacyPolicy", &C::PrivacyPolicy},
        {"JsonLink", &C::JsonLink},
    }};
    return fields;
}
} // namespace TovikAds
