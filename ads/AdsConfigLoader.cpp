/*
 * Fills the configuration assets in two stages and passes the result on to the ad managers. Start
 * applies the text files, takes the download link from the Android asset and, if there is one,
 * runs DownloadAdIdsFile. The downloaded body goes through ApplyRemoteConfig, which turns each
 * array entry into an AdIdsData with parseIDs and hands it to AssignIds. AssignIds overwrites the
 * Android IDs first, then sets orders and switches on AdsManager and starts a reload. Problems in
 * the body travel as exceptions up to the download routine, which logs them.
 */
#include "ads/AdsConfigLoader.h"

#include "ads/AdsManager.h"
#include "ads/GoogleAdsManager.h"
#include "ads/LevelPlayAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "ads/NativeAdsManager.h"
#include "platform/net/Http.h"
#include "platform/net/Json.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Engine.h"

#include <charconv>
#include <limits>
#include <stdexcept>

namespace TovikAds
{
namespace detail
{
std::string_view Trim(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kSpace);
    // Blank text has to leave here, because substr would throw for a start of npos.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool ParseInt(std::string_view text, int& out)
{
    // Surrounding blanks are allowed, but none between sign and digits: " +7 " gives 7, "+ 7"
    // fails.
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
    {
        // from_chars accepts a leading minus but no plus, so the plus is dropped here. Without the
        // check that follows, "+-5" would then pass as -5.
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed, so "12a" fails, as does a number too large for int. On
    // failure out may already be changed ("12a" leaves 12 in it), so callers parse into a local
    // variable.
    return error == std::errc() && end == text.data() + text.size();
}
} // namespace detail

namespace
{
// The integer switches of an entry: a missing or non-integer value stops the apply.
int RequireInt(const std::optional<std::string>& value, std::string_view key)
{
    int parsed = 0;
    if (!value) throw std::runtime_error("Ad configuration entry has no value for " + std::string(key));
    if (!detail::ParseInt(*value, parsed))
        throw std::runtime_error("Ad configuration value '" + *value + "' for " + std::string(key) +
                                 " is not an integer");
    return parsed;
}
} // namespace

AdsConfigLoader* AdsConfigLoader::Instance()
{
    if (AdsConfigLoader* registered = _Instance.Get()) return registered;
    // The search result is kept for later calls; if nothing is found, the next call searches
    // again.
    _Instance = platform::FindObjectOfType<AdsConfigLoader>();
    return _Instance.Get();
}

void AdsConfigLoader::Awake()
{
    // The first loader to register stays; a second one does not replace it.
    if (!_Instance) _Instance = this;
}

void AdsConfigLoader::Start()
{
    // This must precede reading JsonLink, since the Android text file may itself set that field.
    LoadIds();
    AdIdsJson = adsConfigAndroid ? adsConfigAndroid->JsonLink : std::string();
    if (AdIdsJson.empty())
    {
        LoadIds();
        return;
    }
    StartCoroutine(DownloadAdIdsFile());
}

void AdsConfigLoader::LoadIds()
{
    if (adsConfigIOS) LoadIdsFromTextFile(iOSIdsTextFile.get(), *adsConfigIOS);
    if (adsConfigAndroid) LoadIdsFromTextFile(androidIdsTextFile.get(), *adsConfigAndroid);
}

platform::Routine AdsConfigLoader::DownloadAdIdsFile()
{
    auto request = platform::net::Get(AdIdsJson);
    // A named awaiter: GCC 12 destroys temporaries of a co_await expression twice.
    platform::WaitUntil finished([request] { return request->IsDone(); });
    co_await finished;
    if (!request->Succeeded())
    {
        // A failed download puts the text files' values back and leaves AdsManager untouched;
        // there is no second attempt.
        LoadIds();
        platform::Log::Error("Error downloading JSON file: " + request->Error());
        co_return;
    }
    try
    {
        ApplyRemoteConfig(request->Text());
    }
    catch (const std::exception& e)
    {
        // The routine ends here; what was applied before the failure stays.
        platform::Log::Error(e.what());
    }
}

void AdsConfigLoader::ApplyRemoteConfig(std::string_view json)
{
    // Parsing happens inside a lambda so that root can be const while a JsonError is still
    // rethrown with added context.
    const platform::net::Json root = [json] {
        try
        {
            return platform::net::Json::Parse(json);
        }
        catch (const platform::net::JsonError& e)
        {
            throw std::runtime_error(std::string("Invalid JSON in the ad configuration: ") + e.what());
        }
    }();
    const auto entries = root.Member(KEY_ANDROID);
    // A body without the Android member is accepted and changes nothing.
    if (!entries) return;
    if (!entries->IsArray()) throw std::runtime_error("Ad configuration member \"" + KEY_ANDROID + "\" is not an array");
    // Each entry rewrites every ID it covers, so with two entries the second one's IDs remain. An
    // entry that throws keeps the following ones from being applied.
    for (size_t i = 0; i < entries->Size(); ++i) AssignIds(parseIDs(entries->At(i)));
}

AdsConfigLoader::AdIdsData AdsConfigLoader::parseIDs(const platform::net::Json& entry)
{
    // Yields nullopt for an absent key, which AssignIds treats differently by field: IDs become
    // empty, while orders and integer switches raise an error.
    auto read = [&entry](std::string_view key) -> std::optional<std::string>
    {
        const auto member = entry.Member(key);
        return member ? member->Text() : std::nullopt;
    };
    AdIdsData d;
    d.LowBanner = read("LowBanner");
    d.BannerID = read("BannerID");
    d.AppOpenID = read("AppOpenID");
    d.LowAppOpenID = read("LowAppOpenID");
    d.LowInterstitialID = read("LowInterstitialID");
    d.InterstitialID = read("InterstitialID");
    d.RewardedID = read("RewardedID");
    d.RewardedInterstitial = read("RewardedInterstitial");
    d.NativeBanner = read("NativeBanner");
    d.LowNativeBanner = read("LowNativeBanner");
    d.AdmobAppID = read("AdmobAppID");
    d.AppLovinBannerID = read("AppLovinBannerID");
    d.AppLovinAppOpenID = read("AppLovinAppOpenID");
    d.AppLovinInterstitialID = read("AppLovinInterstitialID");
    d.AppLovinRewardedID = read("AppLovinRewardedID");
    d.AppLovinNativeBannerID = read("AppLovinNativeBannerID");
    d.LevelPlayKey = read("LevelPlayKey");
    d.DisableAdsVersion = read("DisableAdsVersion");
    d.DisableInHouse = read("DisableInHouse");
    d.InterstitialOrder = read("InterstitialOrder");
    d.RewardedOrder = read("RewardedOrder");
    // The key starts with a digit, which a C++ identifier cannot, hence the underscore in the
    // member name.
    d._50PercentAds = read("50PercentAds");
    d.FirstAdMiss = read("FirstAdMiss");
    return d;
}

void AdsConfigLoader::AssignIds(const AdIdsData& data)
{
    AdsManager* ads = AdsManager::Instance();
    if (adsConfigAndroid)
    {
        AdsConfigAndroid& c = *adsConfigAndroid;
        // A missing ID clears the unit: it then counts as not configured.
        c.LowBanner = data.LowBanner.value_or("");
        c.BannerID = data.BannerID.value_or("");
        c.AppOpenID = data.AppOpenID.value_or("");
        c.LowAppOpenID = data.LowAppOpenID.value_or("");
        c.LowInterstitialID = data.LowInterstitialID.value_or("");
        c.InterstitialID = data.InterstitialID.value_or("");
        c.RewardedID = data.RewardedID.value_or("");
        c.RewardedInterstitial = data.RewardedInterstitial.value_or("");
        c.NativeBanner = data.NativeBanner.value_or("");
        c.LowNativeBanner = data.LowNativeBanner.value_or("");
        c.AdmobAppID = data.AdmobAppID.value_or("");
        c.AppLovinBannerID = data.AppLovinBannerID.value_or("");
        c.AppLovinAppOpenID = data.AppLovinAppOpenID.value_or("");
        c.AppLovinInterstitialID = data.AppLovinInterstitialID.value_or("");
        c.AppLovinRewardedID = data.AppLovinRewardedID.value_or("");
        c.AppLovinNativeBannerID = data.AppLovinNativeBannerID.value_or("");
        c.LevelPlayKey = data.LevelPlayKey.value_or("");
    }
    // Without an AdsManager the asset keeps its new IDs, but orders and switches are dropped.
    if (!ads) return;
    // The optionals are copied as they are. A missing order is noticed only in AssignOrder below,
    // after the reload has been started, and then the switches further down keep their old values.
    ads->InterstitalAdsOrder = data.InterstitialOrder;
    ads->RewardedAdsOrder = data.RewardedOrder;
    // The IDs are already in the asset at this point, and the reload is requested only afterwards.
    if (auto* max = MaxAdsManager::Instance()) max->GetIds();
    ads->LoadAd();
    ads->AssignOrder();

    // The match is exact text: "1.2" switches ads off for version "1.2" but not for "1.2.0". An
    // entry without this key switches them on again.
    if (data.DisableAdsVersion && *data.DisableAdsVersion == platform::Application::Version())
    {
        ads->Disable = true;
        if (auto* native = NativeAdsManager::Instance()) native->CanShowBanner = false;
        if (auto* google = GoogleAdsManager::Instance()) google->HideBanner();
        if (auto* lp = LevelPlayAdsManager::Instance()) lp->HideBanner();
        if (auto* max = MaxAdsManager::Instance()) max->HideBanner();
    }
    else
        ads->Disable = false;
    // Only 1 means on; 0 or 2 means off. The three values are read in order, so a bad
    // "50PercentAds" stops here with DisableInhouse already updated and FirstMissAd unchanged.
    ads->DisableInhouse = RequireInt(data.DisableInHouse, "DisableInHouse") == 1;
    ads->ShowAds50Percent = RequireInt(data._50PercentAds, "50PercentAds") == 1;
    ads->FirstMissAd = RequireInt(data.FirstAdMiss, "FirstAdMiss") == 1;
}
} // namespace TovikAds
