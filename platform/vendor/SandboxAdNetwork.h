#pragma once
// One ad network's side of the sandbox, behind that network's client library: initialisation, fills,
// the loaded inventory, full-screen shows with their lifecycle events, and banners drawn as labelled
// strips. Outcomes follow the network's profile. Every event reaches the client on the main thread,
// while the game is not held. The game talks to the client libraries, never to this.
#include "platform/runtime/Math.h"
#include "platform/vendor/AdFormat.h"
#include "platform/vendor/SandboxProfile.h"

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::vendor
{
class AdSandbox;
class BannerOverlay;

enum class BannerPosition
{
    Top,
    Bottom,
    BottomLeft,
    BottomRight,
    TopLeft,
    TopRight,
    Center,
    CenterLeft
};

class SandboxAdNetwork
{
public:
    /// Callbacks of one full-screen show, in the order they can come: opened, impression, paid,
    /// rewarded (with the reward amount), closed; or failed alone.
    struct ShowEvents
    {
        std::function<void()> opened;
        std::function<void()> impression;
        /// The impression's revenue: currency code and value in millionths.
        std::function<void(const std::string& currency, int64_t valueMicros)> paid;
        std::function<void(double amount)> rewarded;
        std::function<void()> closed;
        std::function<void(const std::string& error)> failed;
    };
    /// `error` is empty when the ad filled.
    using LoadDone = std::function<void(const std::string& error)>;

    SandboxAdNetwork(AdSandbox& sandbox, std::string letter, std::string displayName, SandboxProfile profile);
    ~SandboxAdNetwork();

    SandboxProfile profile;
    const std::string& Letter() const { return m_letter; }
    const std::string& DisplayName() const { return m_displayName; }

    // --- Start-up ---
    /// `done` comes on the main thread.
    void Initialize(std::function<void()> done);
    bool Initialized() const { return m_initialized; }
    /// Initialisations requested so far.
    int Initializations() const { return m_initializations; }

    // --- Full-screen formats ---
    /// An empty unit fails at once ("No ad unit").
    void Load(AdFormat format, const std::string& unit, LoadDone done);
    bool IsReady(AdFormat format, const std::string& unit) const;
    /// Forgets the loaded ad of `unit`.
    void Discard(AdFormat format, const std::string& unit);
    /// Shows the loaded ad of `unit`; it holds the game while it covers the screen, as a phone's
    /// system does. Not loaded, another full-screen ad open or a profile failure: `failed` comes instead.
    void Show(AdFormat format, const std::string& unit, ShowEvents events);

    // --- Banners and native banners (one of each per network) ---
    /// Loads and, once filled, shows a strip of `size` (dp) at `position`.
    void LoadBanner(AdFormat format, const std::string& unit, BannerPosition position, Vector2 size, LoadDone done);
    /// A filled banner of `format` exists, shown or hidden.
    bool HasBanner(AdFormat format) const;
    bool BannerVisible(AdFormat format) const;
    void ShowBanner(AdFormat format);
    void HideBanner(AdFormat format);
    void DestroyBanner(AdFormat format);

    // --- Counters (development panels, tests) ---
    int Loads(AdFormat format) const;
    int Shows(AdFormat format) const;
    /// Loaded ads and banners this network holds.
    size_t LiveObjects() const { return m_loaded.size() + m_banners.size(); }
    /// The units with a loaded ad, for the debugging screens.
    std::vector<std::pair<AdFormat, std::string>> Inventory() const { return {m_loaded.begin(), m_loaded.end()}; }

private:
    bool Fills();
    double Latency();
    void Deliver(std::function<void()> fn);

    AdSandbox& m_sandbox;
    std::string m_letter;
    std::string m_displayName;
    bool m_initialized = false;
    int m_initializations = 0;
    std::set<std::pair<AdFormat, std::string>> m_loaded;
    std::map<AdFormat, int> m_loads;
    std::map<AdFormat, int> m_shows;
    std::map<AdFormat, std::unique_ptr<BannerOverlay>> m_banners;
    // A newer load or a destroy makes an older pending banner load land nowhere.
    std::map<AdFormat, int> m_bannerGeneration;
    // Lets queued events notice that this client is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
} // namespace platform::vendor
