#pragma once
// A full-screen ad of Google's sandbox library (interstitial, rewarded, rewarded interstitial or
// app-open): loaded with a completion, asked whether it can show, shown (rewarded formats with a
// reward handler) and destroyed. Its events come on the main thread.
#include "platform/runtime/Event.h"
#include "platform/vendor/AdFormat.h"
#include "platform/vendor/SandboxGoogleAds.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace platform::vendor
{
class GoogleFullScreenAd : public std::enable_shared_from_this<GoogleFullScreenAd>
{
public:
    /// Exactly one of `ad` and `error` is set; neither when the library has nothing to say.
    using LoadCompletion = std::function<void(std::shared_ptr<GoogleFullScreenAd> ad, const std::string& error)>;

    /// Loads an ad of `format` for `unit`; `done` comes on the main thread.
    static void Load(SandboxGoogleAds& library, AdFormat format, const std::string& unit, const GoogleAdRequest& request,
                     LoadCompletion done);

    GoogleFullScreenAd(SandboxGoogleAds& library, AdFormat format, std::string unit);
    ~GoogleFullScreenAd();
    GoogleFullScreenAd(const GoogleFullScreenAd&) = delete;
    GoogleFullScreenAd& operator=(const GoogleFullScreenAd&) = delete;

    // --- Events ---
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;
    /// The error's message.
    Event<const std::string&> OnAdFullScreenContentFailed;
    Event<> OnAdImpressionRecorded;
    Event<> OnAdClicked;
    Event<const GoogleAdValue&> OnAdPaid;

    /// Loaded, not yet shown and not destroyed.
    bool CanShowAd() const;
    void Show();
    /// Rewarded formats: `onReward` runs once the viewer has earned the reward.
    void Show(std::function<void(const GoogleReward&)> onReward);
    void Destroy();

    AdFormat Format() const { return m_format; }
    const std::string& Unit() const { return m_unit; }
    /// Ads not yet freed (development counters).
    static int64_t Live() { return s_live; }

private:
    SandboxGoogleAds& m_library;
    AdFormat m_format;
    std::string m_unit;
    bool m_destroyed = false;
    static inline std::atomic<int64_t> s_live = 0;
};
} // namespace platform::vendor
