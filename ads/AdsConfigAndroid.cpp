/*
 * Supplies the table through which AdsConfigLoader::SetField finds a member of the Android
 * configuration from the field name written in a text file.
 */
#include "ads/AdsConfigAndroid.h"

#include <array>

namespace TovikAds
{
std::span<const AdsConfigField<AdsConfigAndroid>> AdsConfigAndroid::Fields()
{
    using C = AdsConfigAndroid;
    // Names are compared exactly, case included. The size is set by hand: a 27th entry does not
    // compile, while a size above the list leaves trailing entries with an empty name and a null
    // member pointer. BundleCode is the one int, so its text has to pass ParseInt.
    static const std::array<AdsConfigField<C>, 26> fields{{
        {"LowBanner", &C::LowBanner},
        {"BannerID", &C::BannerID},
        {"AppOpenID", &C::AppOpenID},
        {"LowAppOpenID", &C::LowAppOpenID},
        {"LowInterstitialID", &C::LowInterstitialID},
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
        {"KeystoreName", &C::KeystoreName},
        {"KeystorePassword", &C::KeystorePassword},
        {"PrivacyPolicy", &C::PrivacyPolicy},
        {"JsonLink", &C::JsonLink},
    }};
    // The span only refers to the array, which is static and so outlives the call.
    return fields;
}
} // namespace TovikAds
