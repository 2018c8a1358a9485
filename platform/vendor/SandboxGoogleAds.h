#pragma once
// Sandbox client library of Google's network: request configuration, initialisation and app-state
// notifications (both delivered on the library's own thread, as the real library does), the
// pause-while-full-screen option, and the banner views and full-screen ads of GoogleBannerView and
// GoogleFullScreenAd.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::vendor
{
class AdSandbox;
class SandboxAdNetwork;

struct GoogleRequestConfiguration
{
    enum class ChildDirected
    {
        Unspecified,
        ChildDirected,
        NotChildDirected
    };
    /// Devices that get test ads ("SIMULATOR" for emulators).
    std::vector<std::string> TestDeviceIds;
    ChildDirected TagForChildDirectedTreatment = ChildDirected::Unspecified;
};

/// A request for one ad; the game sends them empty.
struct GoogleAdRequest
{
};

/// The revenue of an impression. [Units: Value in millionths of the currency]
struct GoogleAdValue
{
    std::string CurrencyCode;
    int64_t Value = 0;
};

struct GoogleReward
{
    std::string Type;
    double Amount = 0;
};

enum class GoogleAppState
{
    Background,
    Foreground
};

/// "Background" or "Foreground".
std::string_view AppStateName(GoogleAppState state);

class SandboxGoogleAds
{
public:
    explicit SandboxGoogleAds(AdSandbox& sandbox);

    void SetRequestConfiguration(GoogleRequestConfiguration configuration);
    const GoogleRequestConfiguration& RequestConfiguration() const { return m_configuration; }
    /// `done` runs on the library's own thread once the library is ready.
    void Initialize(std::function<void()> done);
    /// `handler` hears every app-state change on the library's own thread. Returns the subscription.
    int SubscribeAppStateChanged(std::function<void(GoogleAppState)> handler);
    void UnsubscribeAppStateChanged(int subscription);
    /// Full-screen ads pause the app while they cover it.
    void SetAppPauseWhileFullScreen(bool pause) { m_pauseWhileFullScreen = pause; }
    bool AppPausedWhileFullScreen() const { return m_pauseWhileFullScreen; }

    // --- The sandbox's side ---
    SandboxAdNetwork& Network() const;
    AdSandbox& Sandbox() const { return m_sandbox; }
    /// The operating system reports the app's focus.
    void OnApplicationFocus(bool focused);

private:
    AdSandbox& m_sandbox;
    GoogleRequestConfiguration m_configuration;
    bool m_pauseWhileFullScreen = false;
    std::mutex m_appStateMutex;
    std::map<int, std::function<void(GoogleAppState)>> m_appStateHandlers;
    int m_nextSubscription = 1;
};
} // namespace platform::vendor
