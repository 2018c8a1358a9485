/*
 * Turns calls that carry no unit ID into requests to a sandbox ad network and turns the network's
 * callbacks into per-format events. Each format uses one fixed unit name for loading, readiness
 * checks and showing, so the three steps meet on the same ad. Init needs a non-empty key to start
 * the network; after that a full-screen ad is loaded and then shown, while a banner has only a
 * load and a destroy step. Impression data from the three formats goes out through one shared
 * event.
 */
#include "platform/vendor/SandboxLevelPlay.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/Log.h"
#include "platform/vendor/AdSandbox.h"
#include "platform/vendor/SandboxAdNetwork.h"

#include <algorithm>

namespace platform::vendor
{
namespace
{
// The library keeps one ad of each format; these name them in the sandbox's inventory.
const std::string kInterstitial = "DefaultInterstitial";
const std::string kRewarded = "DefaultRewardedVideo";
const std::string kBanner = "DefaultBanner";
// Sent with every load failure, whatever the error text; show failures carry -1 instead.
constexpr int kNoFill = 509;

LevelPlayAdInfo Info(const std::string& unit)
{
    return {"Sandbox", unit};
}
} // namespace

SandboxLevelPlay::SandboxLevelPlay(AdSandbox& sandbox) : m_sandbox(sandbox) {}

SandboxAdNetwork& SandboxLevelPlay::Network() const
{
    return m_sandbox.Network("I", "LevelPlay");
}

void SandboxLevelPlay::SetMetaData(const std::string& key, const std::string& value)
{
    m_sandbox.CheckMainThread("LevelPlay SetMetaData");
    m_metaData[key] = value;
}

std::string SandboxLevelPlay::MetaData(const std::string& key) const
{
    // A lookup with find keeps the method const and adds no empty entry for an unknown key.
    auto it = m_metaData.find(key);
    return it == m_metaData.end() ? std::string() : it->second;
}

void SandboxLevelPlay::ValidateIntegration()
{
    // Init stores the key, so this reports "not set yet" until Init has received a non-empty one.
    // The key itself is not written to the log.
    Log::Info("LevelPlay integration: sandbox adapter present, app key " +
              std::string(m_appKey.empty() ? "not set yet" : "set"));
}

void SandboxLevelPlay::Init(const std::string& appKey)
{
    m_sandbox.CheckMainThread("LevelPlay Init");
    // Without a key the library never comes up, and every load fails.
    if (appKey.empty()) return;
    m_appKey = appKey;
    Network().Initialize([this] { OnSdkInitializationCompletedEvent.Invoke(); });
}

// --- Banner ---

void SandboxLevelPlay::LoadBanner(LevelPlayBannerSize size, LevelPlayBannerPosition position)
{
    m_sandbox.CheckMainThread("LevelPlay LoadBanner");
    // A negative width means the full screen, converted from pixels to dp at 160 dpi per unit of
    // density: 1080 px at 480 dpi is 1080 / 3 = 360 dp. The density is held at 1 or more, so a 120
    // dpi screen, or one reporting 0, uses its pixel width unchanged and never divides by zero.
    const float width = size.Width < 0 ? static_cast<float>(Screen::Width()) / std::max(1.0f, Screen::Dpi() / 160.0f)
                                       : static_cast<float>(size.Width);
    Network().LoadBanner(AdFormat::Banner, kBanner,
                         position == LevelPlayBannerPosition::Top ? BannerPosition::Top : BannerPosition::Bottom,
                         {width, static_cast<float>(size.Height)}, [this](const std::string& error) {
                             // An empty string means success. On success the loaded event goes out
                             // first and the impression data right after it, with a fixed revenue,
                             // as banners have no show step here that could report a payment.
                             if (!error.empty()) return BannerOnAdLoadFailedEvent.Invoke(LevelPlayError{kNoFill, error});
                             BannerOnAdLoadedEvent.Invoke(Info(kBanner));
                             ImpressionDataReadyEvent.Invoke(LevelPlayImpressionData{kBanner, "Sandbox", 0.0005});
                         });
}

void SandboxLevelPlay::DestroyBanner()
{
    m_sandbox.CheckMainThread("LevelPlay DestroyBanner");
    Network().DestroyBanner(AdFormat::Banner);
}

// --- Interstitial ---

void SandboxLevelPlay::LoadInterstitial()
{
    m_sandbox.CheckMainThread("LevelPlay LoadInterstitial");
    Network().Load(AdFormat::Interstitial, kInterstitial, [this](const std::string& error) {
        if (!error.empty()) return InterstitialOnAdLoadFailedEvent.Invoke(LevelPlayError{kNoFill, error});
        InterstitialOnAdReadyEvent.Invoke(Info(kInterstitial));
    });
}

bool SandboxLevelPlay::IsInterstitialReady() const
{
    return Network().IsReady(AdFormat::Interstitial, kInterstitial);
}

void SandboxLevelPlay::ShowInterstitial()
{
    m_sandbox.CheckMainThread("LevelPlay ShowInterstitial");
    SandboxAdNetwork::ShowEvents e;
    e.opened = [this] {
        // One callback from the network raises both events, always in this order.
        InterstitialOnAdOpenedEvent.Invoke(Info(kInterstitial));
        InterstitialOnAdShowSucceededEvent.Invoke(Info(kInterstitial));
    };
    e.paid = [this](const std::string&, int64_t micros) {
        // Millionths become whole currency units: 2500 gives 0.0025.
        ImpressionDataReadyEvent.Invoke(LevelPlayImpressionData{kInterstitial, "Sandbox", static_cast<double>(micros) / 1e6});
    };
    e.closed = [this] { InterstitialOnAdClosedEvent.Invoke(Info(kInterstitial)); };
    e.failed = [this](const std::string& error) {
        InterstitialOnAdShowFailedEvent.Invoke(LevelPlayError{-1, error}, Info(kInterstitial));
    };
    // Format and name must match those used in LoadInterstitial, or the request would not refer to
    // the ad loaded there.
    Network().Show(AdFormat::Interstitial, kInterstitial, std::move(e));
}

// --- Rewarded video ---

void SandboxLevelPlay::LoadRewardedVideo()
{
    m_sandbox.CheckMainThread("LevelPlay LoadRewardedVideo");
    Network().Load(AdFormat::Rewarded, kRewarded, [this](const std::string& error) {
        if (!error.empty()) return RewardedVideoOnAdLoadFailedEvent.Invoke(LevelPlayError{kNoFill, error});
        RewardedVideoOnAdReadyEvent.Invoke(Info(kRewarded));
    });
}

bool SandboxLevelPlay::IsRewardedVideoAvailable() const
{
    return Network().IsReady(AdFormat::Rewarded, kRewarded);
}

void SandboxLevelPlay::ShowRewardedVideo()
{
    m_sandbox.CheckMainThread("LevelPlay ShowRewardedVideo");
    SandboxAdNetwork::ShowEvents e;
    e.opened = [this] { RewardedVideoOnAdOpenedEvent.Invoke(Info(kRewarded)); };
    e.paid = [this](const std::string&, int64_t micros) {
        ImpressionDataReadyEvent.Invoke(LevelPlayImpressionData{kRewarded, "Sandbox", static_cast<double>(micros) / 1e6});
    };
    e.rewarded = [this](double amount) {
        // The cast drops any fraction, so an amount of 2.9 is reported as 2.
        RewardedVideoOnAdRewardedEvent.Invoke(LevelPlayPlacement{"DefaultRewardedVideo", "coins", static_cast<int>(amount)},
                                              Info(kRewarded));
    };
    e.closed = [this] { RewardedVideoOnAdClosedEvent.Invoke(Info(kRewarded)); };
    e.failed = [this](const std::string& error) {
        RewardedVideoOnAdShowFailedEvent.Invoke(LevelPlayError{-1, error}, Info(kRewarded));
    };
    Network().Show(AdFormat::Rewarded, kRewarded, std::move(e));
}

void SandboxLevelPlay::LaunchTestSuite()
{
    // A missing entry reads as an empty string and is refused like a wrong value. The comparison
    // is exact, so "Enable" does not pass.
    if (MetaData("is_test_suite") != "enable")
    {
        Log::Warning("LevelPlay test suite: set the metadata \"is_test_suite\" to \"enable\" before initialising");
        return;
    }
    m_sandbox.OpenDebugScreen("LevelPlay test suite", Network());
}
} // namespace platform::vendor
