#pragma once
// Applies the shipped per-platform text files, then the downloaded JSON configuration, to the two
// configuration assets and the orchestrator. Values live for the run only.
#include "ads/AdsConfigAndroid.h"
#include "ads/AdsConfigIOS.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TextAsset.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net
{
class Json;
}

namespace TovikAds
{
class AdsConfigLoader : public platform::Component
{
public:
    /// One entry of the remote file. A key missing from the entry reads as no value (nullopt).
    struct AdIdsData
    {
        std::optional<std::string> LowBanner = "";
        std::optional<std::string> BannerID = "";
        std::optional<std::string> AppOpenID = "";
        std::optional<std::string> LowAppOpenID = "";
        std::optional<std::string> LowInterstitialID = "";
        std::optional<std::string> InterstitialID = "";
        std::optional<std::string> RewardedID = "";
        std::optional<std::string> RewardedInterstitial = "";
        std::optional<std::string> NativeBanner = "";
        std::optional<std::string> LowNativeBanner = "";
        std::optional<std::string> AdmobAppID = "";
        std::optional<std::string> AppLovinBannerID = "";
        std::optional<std::string> AppLovinAppOpenID = "";
        std::optional<std::string> AppLovinInterstitialID = "";
        std::optional<std::string> AppLovinRewardedID = "";
        std::optional<std::string> AppLovinNativeBannerID = "";
        std::optional<std::string> LevelPlayKey = "";
        std::optional<std::string> DisableAdsVersion = "";
        std::optional<std::string> DisableInHouse = "";
        std::optional<std::string> InterstitialOrder = "";
        std::optional<std::string> RewardedOrder = "";
        std::optional<std::string> _50PercentAds = "";
        std::optional<std::string> FirstAdMiss = "";
    };

    // --- Editor values ---
    std::shared_ptr<AdsConfigIOS> adsConfigIOS;
    std::shared_ptr<AdsConfigAndroid> adsConfigAndroid;
    /// Either may be missing.
    std::shared_ptr<platform::TextAsset> iOSIdsTextFile;
    std::shared_ptr<platform::TextAsset> androidIdsTextFile;
    /// Platform keys of the remote file; this build always reads the Android one.
    const std::string KEY_IOS = "iOS";
    const std::string KEY_ANDROID = "Android";
    /// The link actually used, copied from the Android asset's JsonLink.
    std::string AdIdsJson;

    /// The registered loader, else the first active one in the loaded scenes, else nullptr.
    static AdsConfigLoader* Instance();

    void Awake() override;
    /// Shipped files, then the download when a link is configured.
    void Start() override;

    // --- Shipped text files ---
    /// The iOS file to the iOS asset, then the Android file to the Android asset.
    void LoadIds();
    /// Lines "Field X:X value"; other lines are ignored, bad values logged one per line.
    template <class Config>
    static void LoadIdsFromTextFile(const platform::TextAsset* textFile, Config& config);
    /// Assigns one field by its name, logging an unknown field or a bad integer.
    template <class Config>
    static void SetField(Config& config, std::string_view fieldName, std::string_view value);

    // --- Remote file ---
    platform::Routine DownloadAdIdsFile();
    /// Parses a downloaded body and applies its "Android" entries in order. Throws on invalid JSON
    /// or a non-array "Android"; an entry that cannot be applied stops the apply with an exception.
    void ApplyRemoteConfig(std::string_view json);
    static AdIdsData parseIDs(const platform::net::Json& entry);
    void AssignIds(const AdIdsData& data);

private:
    static inline platform::Ref<AdsConfigLoader> _Instance;
};

namespace detail
{
/// Decimal int32 with an optional sign, as the configuration's integer fields are written.
bool ParseInt(std::string_view text, int& out);
std::string_view Trim(std::string_view text);
} // namespace detail

template <class Config>
void AdsConfigLoader::SetField(Config& config, std::string_view fieldName, std::string_view value)
{
    try
    {
        for (const auto& field : Config::Fields())
        {
            if (field.name != fieldName) continue;
            if (auto* text = std::get_if<std::string Config::*>(&field.member))
                config.*(*text) = std::string(value);
            else if (auto* number = std::get_if<int Config::*>(&field.member))
            {
                int parsed = 0;
                if (detail::ParseInt(value, parsed))
                    config.*(*number) = parsed;
                else
                    platform::Log::Error("Failed to parse '" + std::string(value) + "' as an integer for field " +
                                         std::string(fieldName));
            }
            return;
        }
        platform::Log::Error("Field " + std::string(fieldName) + " not found in AdsConfig");
    }
    catch (const std::exception& e)
    {
        platform::Log::Error("Error setting field " + std::string(fieldName) + ": " + e.what());
    }
}

template <class Config>
void AdsConfigLoader::LoadIdsFromTextFile(const platform::TextAsset* textFile, Config& config)
{
    if (!textFile) return;
    constexpr std::string_view kSeparator = "X:X";
    std::string_view text = textFile->Text();
    while (!text.empty())
    {
        const size_t end = text.find('\n');
        const std::string_view line = detail::Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const size_t at = line.find(kSeparator);
        // Exactly one separator makes an assignment; none or several, nothing.
        if (at == std::string_view::npos || line.find(kSeparator, at + kSeparator.size()) != std::string_view::npos)
            continue;
        SetField(config, detail::Trim(line.substr(0, at)), detail::Trim(line.substr(at + kSeparator.size())));
    }
}
} // namespace TovikAds
