#pragma once
// What the three network adapters share: their sandbox client, the configuration they read unit IDs
// from, full-screen loads and shows with the orchestrator's hand-backs, and banners at their places.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/vendor/AdFormat.h"
#include "platform/vendor/SandboxAdNetwork.h"

#include <functional>
#include <string>

namespace TovikAds
{
class AdsConfigAndroid;

class NetworkAdapter : public platform::Component
{
public:
    /// The analytics events of one format's show: opened, closed, failed to show.
    struct ShowEventNames
    {
        std::string shown, end, error;
    };

    /// The Android configuration asset, or nullptr before the package has one.
    static AdsConfigAndroid* Config();

protected:
    NetworkAdapter(std::string letter, std::string displayName);

    platform::vendor::SandboxAdNetwork& Client() const;
    static void Analytics(std::string_view name);
    /// Runs `fn` after `seconds` of real time while this adapter still exists.
    void AfterRealtime(double seconds, std::function<void()> fn);

    void LoadFullScreen(platform::vendor::AdFormat format, const std::string& unit);
    bool Ready(platform::vendor::AdFormat format, const std::string& unit) const;
    /// On close or a failed show the orchestrator reloads; `reward(true)` once the reward is earned,
    /// `reward(false)` when the show fails. `onOpened` runs as the ad opens.
    void ShowFullScreen(platform::vendor::AdFormat format, const std::string& unit, const ShowEventNames& names,
                        std::function<void(bool)> reward = {}, std::function<void()> onOpened = {},
                        std::function<void()> onClosed = {});
    /// Loads a banner of `format` at `position`; `done(true)` when it shows, `done(false)` on failure.
    void LoadBannerAt(platform::vendor::AdFormat format, const std::string& unit,
                      platform::vendor::BannerPosition position, platform::Vector2 size,
                      std::function<void(bool)> done);

private:
    std::string m_letter;
    std::string m_displayName;
};
} // namespace TovikAds
