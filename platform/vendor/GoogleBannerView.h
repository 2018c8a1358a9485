#pragma once
// A banner view of Google's sandbox library: one unit at one size and position, loaded by request,
// shown, hidden and destroyed by the game. Its events come on the main thread.
#include "platform/runtime/Event.h"
#include "platform/vendor/AdFormat.h"
#include "platform/vendor/SandboxGoogleAds.h"

#include <atomic>
#include <memory>
#include <string>

namespace platform::vendor
{
enum class GoogleAdPosition
{
    Top,
    Bottom,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    Center
};

/// [Units: dp]
struct GoogleAdSize
{
    int Width = 320;
    int Height = 50;
    bool Adaptive = false;

    static GoogleAdSize Banner() { return {320, 50, false}; }
    static GoogleAdSize MediumRectangle() { return {300, 250, false}; }
    /// An anchored adaptive banner `widthDp` wide for the current orientation.
    static GoogleAdSize CurrentOrientationAnchoredAdaptive(int widthDp);
};

class GoogleBannerView
{
public:
    GoogleBannerView(SandboxGoogleAds& library, std::string unit, GoogleAdSize size, GoogleAdPosition position);
    ~GoogleBannerView();
    GoogleBannerView(const GoogleBannerView&) = delete;
    GoogleBannerView& operator=(const GoogleBannerView&) = delete;

    // --- Events ---
    Event<> OnBannerAdLoaded;
    /// The error's message.
    Event<const std::string&> OnBannerAdLoadFailed;
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;
    Event<> OnAdImpressionRecorded;
    Event<> OnAdClicked;
    Event<const GoogleAdValue&> OnAdPaid;

    void LoadAd(const GoogleAdRequest& request);
    void Show();
    void Hide();
    /// Takes the banner off screen for good; the view loads nothing more.
    void Destroy();

    const std::string& Unit() const { return m_unit; }
    GoogleAdSize Size() const { return m_size; }
    /// Views not yet freed (development counters).
    static int64_t Live() { return s_live; }

private:
    AdFormat Slot() const;

    SandboxGoogleAds& m_library;
    std::string m_unit;
    GoogleAdSize m_size;
    GoogleAdPosition m_position;
    bool m_destroyed = false;
    bool m_hidden = false;
    // Lets a pending load notice that this view is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    static inline std::atomic<int64_t> s_live = 0;
};
} // namespace platform::vendor
