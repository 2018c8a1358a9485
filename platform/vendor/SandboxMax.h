#pragma once
// Sandbox client library of MAX: an SDK key and an initialisation event, per-format events raised by
// unit ID, full-screen loads, ready queries and shows by unit ID, banners and medium rectangles (MREC)
// created at a position and shown, hidden, resized and refreshed by unit ID, and the mediation
// debugger. Every event comes on the main thread.
#include "platform/runtime/Event.h"
#include "platform/vendor/AdFormat.h"

#include <map>
#include <string>

namespace platform::vendor
{
class AdSandbox;
class SandboxAdNetwork;

struct MaxAdInfo
{
    std::string AdUnitIdentifier;
    std::string NetworkName;
    /// [Units: the currency's whole units]
    double Revenue = 0;
};

struct MaxErrorInfo
{
    int Code = 0;
    std::string Message;
};

struct MaxReward
{
    std::string Label;
    int Amount = 0;
};

enum class MaxViewPosition
{
    TopCenter,
    TopLeft,
    TopRight,
    Centered,
    CenterLeft,
    BottomCenter,
    BottomLeft,
    BottomRight
};

class SandboxMax
{
public:
    /// The events of a full-screen format, each with the ad's unit ID.
    struct FullScreenEvents
    {
        Event<const std::string&, const MaxAdInfo&> OnAdLoadedEvent;
        Event<const std::string&, const MaxErrorInfo&> OnAdLoadFailedEvent;
        Event<const std::string&, const MaxAdInfo&> OnAdDisplayedEvent;
        Event<const std::string&, const MaxErrorInfo&, const MaxAdInfo&> OnAdDisplayFailedEvent;
        Event<const std::string&, const MaxAdInfo&> OnAdHiddenEvent;
        Event<const std::string&, const MaxAdInfo&> OnAdClickedEvent;
        Event<const std::string&, const MaxAdInfo&> OnAdRevenuePaidEvent;
        /// Rewarded ads only.
        Event<const std::string&, const MaxReward&, const MaxAdInfo&> OnAdReceivedRewardEvent;
    };
    /// The events of a banner or MREC.
    struct ViewEvents
    {
        Event<const std::string&, const MaxAdInfo&> OnAdLoadedEvent;
        Event<const std::string&, const MaxErrorInfo&> OnAdLoadFailedEvent;
        Event<const std::string&, const MaxAdInfo&> OnAdClickedEvent;
        Event<const std::string&, const MaxAdInfo&> OnAdExpandedEvent;
        Event<const std::string&, const MaxAdInfo&> OnAdCollapsedEvent;
        Event<const std::string&, const MaxAdInfo&> OnAdRevenuePaidEvent;
    };

    explicit SandboxMax(AdSandbox& sandbox);

    // --- Start-up ---
    void SetSdkKey(std::string key);
    void InitializeSdk();
    bool IsInitialized() const;
    Event<> OnSdkInitializedEvent;

    // --- Full-screen formats ---
    FullScreenEvents AppOpen, Interstitial, Rewarded;
    void LoadAppOpenAd(const std::string& unit);
    bool IsAppOpenAdReady(const std::string& unit) const;
    void ShowAppOpenAd(const std::string& unit, const std::string& placement = {}, const std::string& customData = {});
    void LoadInterstitial(const std::string& unit);
    bool IsInterstitialReady(const std::string& unit) const;
    void ShowInterstitial(const std::string& unit, const std::string& placement = {}, const std::string& customData = {});
    void LoadRewardedAd(const std::string& unit);
    bool IsRewardedAdReady(const std::string& unit) const;
    void ShowRewardedAd(const std::string& unit, const std::string& placement = {}, const std::string& customData = {});

    // --- Banners and MRECs: created hidden, loading at once, refreshing every 30 s until stopped ---
    ViewEvents Banner, MRec;
    void CreateBanner(const std::string& unit, MaxViewPosition position);
    void ShowBanner(const std::string& unit);
    void HideBanner(const std::string& unit);
    void DestroyBanner(const std::string& unit);
    /// [Units: dp]
    void SetBannerWidth(const std::string& unit, float width);
    void StopBannerAutoRefresh(const std::string& unit);
    void CreateMRec(const std::string& unit, MaxViewPosition position);
    void ShowMRec(const std::string& unit);
    void HideMRec(const std::string& unit);
    void DestroyMRec(const std::string& unit);
    void StopMRecAutoRefresh(const std::string& unit);
    /// The view of `unit` refreshes itself (tests, development panels).
    bool AutoRefreshing(AdFormat format, const std::string& unit) const;

    /// Opens the sandbox's mediation debugger screen.
    void ShowMediationDebugger();

    SandboxAdNetwork& Network() const;

private:
    struct View
    {
        std::string unit;
        MaxViewPosition position = MaxViewPosition::TopCenter;
        float width = 320;
        bool shown = false;
        bool autoRefresh = true;
        int generation = 0;
    };
    FullScreenEvents& EventsOf(AdFormat format);
    ViewEvents& ViewEventsOf(AdFormat format);
    void Load(AdFormat format, const std::string& unit);
    void Show(AdFormat format, const std::string& unit);
    void Create(AdFormat format, const std::string& unit, MaxViewPosition position);
    void LoadView(AdFormat format, int generation);
    View* Find(AdFormat format, const std::string& unit);
    const View* Find(AdFormat format, const std::string& unit) const;

    AdSandbox& m_sandbox;
    std::string m_sdkKey;
    std::map<AdFormat, View> m_views;
    int m_nextGeneration = 1;
};
} // namespace platform::vendor
