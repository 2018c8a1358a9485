/*
 * Plays an ad network's part with delays and random draws taken from the sandbox. A load draws its
 * outcome, waits out a latency and adds the unit to the loaded set; a show takes it out again and
 * opens an overlay, whose closing queues the reward and closed events. Client callbacks go through
 * the sandbox's After rather than being called straight from the request. Queued work shares a
 * flag that the destructor clears, so work that outlives the network stops before touching its
 * members.
 */
#include "platform/vendor/SandboxAdNetwork.h"

#include "platform/vendor/AdSandbox.h"
#include "platform/vendor/BannerOverlay.h"
#include "platform/vendor/FullScreenAdOverlay.h"

namespace platform::vendor
{
namespace
{
// [Units: s] How long each full-screen format runs before it can pay or end.
double Duration(AdFormat f)
{
    switch (f)
    {
    case AdFormat::Rewarded: return 8;
    case AdFormat::RewardedInterstitial: return 6;
    case AdFormat::AppOpen: return 3;
    default: return 5;
    }
}
} // namespace

SandboxAdNetwork::SandboxAdNetwork(AdSandbox& sandbox, std::string letter, std::string displayName,
                                   SandboxProfile p)
    : profile(std::move(p)), m_sandbox(sandbox), m_letter(std::move(letter)), m_displayName(std::move(displayName))
{
}

SandboxAdNetwork::~SandboxAdNetwork()
{
    *m_alive = false;
}

void SandboxAdNetwork::Deliver(std::function<void()> fn)
{
    // The copied pointer keeps the flag readable after the network is gone. It is tested before
    // `fn`, which may itself use the network.
    m_sandbox.After(0, [alive = m_alive, fn = std::move(fn)] {
        if (*alive && fn) fn();
    });
}

bool SandboxAdNetwork::Fills()
{
    // A rate of 0.8 fills on a draw of 0.79 but not on 0.8.
    return m_sandbox.Random01() < profile.fillRate;
}

double SandboxAdNetwork::Latency()
{
    // Spread evenly over the range: from 0.5 to 2.5 s, a draw of 0.25 gives 1 s.
    return profile.minLatency + (profile.maxLatency - profile.minLatency) * m_sandbox.Random01();
}

void SandboxAdNetwork::Initialize(std::function<void()> done)
{
    ++m_initializations;
    m_sandbox.After(0.1, [this, alive = m_alive, done = std::move(done)] {
        if (!*alive) return;
        // Set before the callback, so a load requested inside `done` can already fill.
        m_initialized = true;
        if (done) done();
    });
}

void SandboxAdNetwork::Load(AdFormat format, const std::string& unit, LoadDone done)
{
    ++m_loads[format];
    if (unit.empty())
    {
        Deliver([done] { if (done) done("No ad unit"); });
        return;
    }
    // Decided at the request: a load asked for before initialisation completes cannot fill, even
    // if it completes during the wait. No random draw is used up in that case.
    const bool fills = m_initialized && Fills();
    m_sandbox.After(Latency(), [this, alive = m_alive, format, unit, fills, done] {
        if (!*alive) return;
        // A set holds one entry per format and unit, so loading the same unit twice still leaves
        // one ad to show.
        if (fills) m_loaded.insert({format, unit});
        if (done) done(fills ? std::string() : m_initialized ? "No fill" : "Not initialized");
    });
}

bool SandboxAdNetwork::IsReady(AdFormat format, const std::string& unit) const
{
    return m_loaded.contains({format, unit});
}

void SandboxAdNetwork::Discard(AdFormat format, const std::string& unit)
{
    m_loaded.erase({format, unit});
}

void SandboxAdNetwork::Show(AdFormat format, const std::string& unit, ShowEvents events)
{
    // Holding `events` by reference works because this helper runs only within the call; the
    // queued part takes its own copy of the callback.
    auto fail = [this, &events](std::string error) {
        Deliver([failed = events.failed, error] { if (failed) failed(error); });
    };
    if (!IsReady(format, unit)) return fail("Ad not ready");
    if (m_sandbox.FullScreenOpen()) return fail("Another full-screen ad is showing");
    // Spent before the failure draw, so a simulated show failure also costs the ad and a new load
    // is needed. The two refusals above leave it loaded.
    m_loaded.erase({format, unit});
    if (m_sandbox.Random01() < profile.showFailureRate) return fail("Sandbox show failure");
    ++m_shows[format];

    FullScreenAdOverlay::Showing showing;
    showing.network = m_displayName;
    showing.format = format;
    showing.unit = unit;
    showing.duration = Duration(format);
    showing.viewerStays = m_sandbox.Random01() < profile.rewardCompletion;
    showing.autoClose = profile.autoClose;
    // Between 0.001 and 0.021: a draw of 0.5 gives 0.011, paid out as about 11000 millionths.
    const double revenue = 0.001 + 0.02 * m_sandbox.Random01();
    // Read now because the marker object may be gone by the time the reward is delivered.
    const bool orchestrated = m_sandbox.Rewards().Orchestrating();
    // The opening events reach the game before the ad covers it, as a phone delivers them.
    m_sandbox.Reserve();
    Deliver([this, events, revenue, showing, orchestrated] {
        if (events.opened) events.opened();
        if (events.impression) events.impression();
        if (events.paid) events.paid("USD", static_cast<int64_t>(revenue * 1e6));
        // The overlay can close after the network is gone, so the flag is tested before `this` is
        // used to queue anything.
        auto onClosed = [this, alive = m_alive, events, orchestrated](bool earned) {
            if (!*alive) return;
            Deliver([this, events, earned, orchestrated] {
                if (earned)
                {
                    // The pair brackets the callback: a hand-over made inside it counts towards
                    // this reward, while one made after the end, with no other reward open, counts
                    // as a duplicate.
                    m_sandbox.Rewards().BeginReward(orchestrated);
                    if (events.rewarded) events.rewarded(1);
                    m_sandbox.Rewards().EndReward();
                }
                if (events.closed) events.closed();
            });
        };
        m_sandbox.Open(std::make_unique<FullScreenAdOverlay>(showing, m_sandbox.Now(), std::move(onClosed)));
    });
}

void SandboxAdNetwork::LoadBanner(AdFormat format, const std::string& unit, BannerPosition position, Vector2 size,
                                  LoadDone done)
{
    ++m_loads[format];
    m_banners.erase(format);
    // Two quick loads get numbers 1 and 2; when the first completes it finds 2 and returns without
    // a banner or a callback. Raised before the unit check, so a load with an empty unit also
    // cancels a pending one.
    const int generation = ++m_bannerGeneration[format];
    if (unit.empty())
    {
        Deliver([done] { if (done) done("No ad unit"); });
        return;
    }
    const bool fills = m_initialized && Fills();
    m_sandbox.After(Latency(), [this, alive = m_alive, format, unit, position, size, fills, done, generation] {
        if (!*alive || m_bannerGeneration[format] != generation) return;
        if (fills) m_banners[format] = std::make_unique<BannerOverlay>(m_displayName, format, unit, position, size);
        if (done) done(fills ? std::string() : m_initialized ? "No fill" : "Not initialized");
    });
}

bool SandboxAdNetwork::HasBanner(AdFormat format) const
{
    return m_banners.contains(format);
}

bool SandboxAdNetwork::BannerVisible(AdFormat format) const
{
    auto it = m_banners.find(format);
    return it != m_banners.end() && it->second->Visible();
}

void SandboxAdNetwork::ShowBanner(AdFormat format)
{
    // Without a filled banner nothing happens, and the wish is not remembered for a load still
    // pending.
    if (auto it = m_banners.find(format); it != m_banners.end()) it->second->SetVisible(true);
}

void SandboxAdNetwork::HideBanner(AdFormat format)
{
    if (auto it = m_banners.find(format); it != m_banners.end()) it->second->SetVisible(false);
}

void SandboxAdNetwork::DestroyBanner(AdFormat format)
{
    m_banners.erase(format);
    ++m_bannerGeneration[format];
}

int SandboxAdNetwork::Loads(AdFormat format) const
{
    // Looked up with find because indexing would insert an entry; a format never loaded reads as
    // 0.
    auto it = m_loads.find(format);
    return it == m_loads.end() ? 0 : it->second;
}

int SandboxAdNetwork::Shows(AdFormat format) const
{
    auto it = m_shows.find(format);
    return it == m_shows.end() ? 0 : it->second;
}
} // namespace platform::vendor
