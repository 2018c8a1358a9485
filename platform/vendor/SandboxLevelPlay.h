#pragma once
// Sandbox client library of LevelPlay: metadata, integration check, initialisation with an app key,
// the pause-game option, and one banner, one interstitial and one rewarded video at a time, addressed
// without unit IDs, each format with its own events, plus impression data and the test suite. Every
// event comes on the main thread.
#include "platform/runtime/Event.h"

#include <map>
#include <string>

namespace platform::vendor
{
class AdSandbox;
class SandboxAdNetwork;

struct LevelPlayAdInfo
{
    std::string AdNetwork;
    std::string AdUnit;
};

struct LevelPlayError
{
    int Code = 0;
    std::string Description;
};

struct LevelPlayPlacement
{
    std::string PlacementName;
    std::string RewardName;
    int RewardAmount = 0;
};

struct LevelPlayImpressionData
{
    std::string AdUnit;
    std::string AdNetwork;
    /// [Units: the currency's whole units]
    double Revenue = 0;
};

/// [Units: dp] Width -1: the full screen width.
struct LevelPlayBannerSize
{
    int Width = 320;
    int Height = 50;
    bool Adaptive = false;

    static LevelPlayBannerSize Banner() { return {320, 50, false}; }
    static LevelPlayBannerSize Smart() { return {-1, 50, false}; }
    static LevelPlayBannerSize Custom(int width, int height) { return {width, height, false}; }
};

enum class LevelPlayBannerPosition
{
    Top,
    Bottom
};

class SandboxLevelPlay
{
public:
    explicit SandboxLevelPlay(AdSandbox& sandbox);

    // --- Start-up ---
    void SetMetaData(const std::string& key, const std::string& value);
    /// The value set under `key`, empty when none.
    std::string MetaData(const std::string& key) const;
    /// Writes the integration's state to the log.
    void ValidateIntegration();
    void Init(const std::string& appKey);
    Event<> OnSdkInitializationCompletedEvent;
    void SetPauseGame(bool pause) { m_pauseGame = pause; }
    bool PausesGame() const { return m_pauseGame; }

    // --- Banner ---
    Event<const LevelPlayAdInfo&> BannerOnAdLoadedEvent;
    Event<const LevelPlayError&> BannerOnAdLoadFailedEvent;
    Event<const LevelPlayAdInfo&> BannerOnAdClickedEvent;
    Event<const LevelPlayAdInfo&> BannerOnAdScreenPresentedEvent;
    Event<const LevelPlayAdInfo&> BannerOnAdScreenDismissedEvent;
    Event<const LevelPlayAdInfo&> BannerOnAdLeftApplicationEvent;
    void LoadBanner(LevelPlayBannerSize size, LevelPlayBannerPosition position);
    void DestroyBanner();

    // --- Interstitial ---
    Event<const LevelPlayAdInfo&> InterstitialOnAdReadyEvent;
    Event<const LevelPlayError&> InterstitialOnAdLoadFailedEvent;
    Event<const LevelPlayAdInfo&> InterstitialOnAdOpenedEvent;
    Event<const LevelPlayAdInfo&> InterstitialOnAdClickedEvent;
    Event<const LevelPlayError&, const LevelPlayAdInfo&> InterstitialOnAdShowFailedEvent;
    Event<const LevelPlayAdInfo&> InterstitialOnAdClosedEvent;
    Event<const LevelPlayAdInfo&> InterstitialOnAdShowSucceededEvent;
    void LoadInterstitial();
    bool IsInterstitialReady() const;
    void ShowInterstitial();

    // --- Rewarded video ---
    Event<const LevelPlayAdInfo&> RewardedVideoOnAdReadyEvent;
    Event<const LevelPlayError&> RewardedVideoOnAdLoadFailedEvent;
    Event<const LevelPlayAdInfo&> RewardedVideoOnAdOpenedEvent;
    Event<const LevelPlayPlacement&, const LevelPlayAdInfo&> RewardedVideoOnAdClickedEvent;
    Event<const LevelPlayAdInfo&> RewardedVideoOnAdClosedEvent;
    Event<const LevelPlayPlacement&, const LevelPlayAdInfo&> RewardedVideoOnAdRewardedEvent;
    Event<const LevelPlayError&, const LevelPlayAdInfo&> RewardedVideoOnAdShowFailedEvent;
    void LoadRewardedVideo();
    bool IsRewardedVideoAvailable() const;
    void ShowRewardedVideo();

    Event<const LevelPlayImpressionData&> ImpressionDataReadyEvent;

    /// Opens the sandbox's test suite screen; only with the metadata "is_test_suite" = "enable".
    void LaunchTestSuite();

    SandboxAdNetwork& Network() const;

private:
    AdSandbox& m_sandbox;
    std::map<std::string, std::string> m_metaData;
    std::string m_appKey;
    bool m_pauseGame = false;
};
} // namespace platform::vendor
