/*
 * Presents a sandbox ad network as a MAX-style client addressed by unit ID. Full-screen formats
 * share one Load and one Show, which pick the event group by format and pass the unit along.
 * Banners and MRECs are kept as one view per format: creating one replaces the last, and a
 * deferred load then fetches the ad and may schedule its own refresh. Each view carries a
 * generation number, which lets late callbacks and timers recognise that their view has been
 * replaced or destroyed and do nothing.
 */
#include "platform/vendor/SandboxMax.h"

#include "platform/vendor/AdSandbox.h"
#include "platform/vendor/SandboxAdNetwork.h"

namespace platform::vendor
{
namespace
{
// [Units: s, real time] A banner or MREC left refreshing loads a new ad this often.
constexpr double kRefreshInterval = 30;
// Sent with every load failure of both full-screen ads and views; display failures carry -1
// instead.
constexpr int kNoFill = 204;

BannerPosition ToSandbox(MaxViewPosition p)
{
    switch (p)
    {
    case MaxViewPosition::TopCenter: return BannerPosition::Top;
    case MaxViewPosition::TopLeft: return BannerPosition::TopLeft;
    case MaxViewPosition::TopRight: return BannerPosition::TopRight;
    case MaxViewPosition::Centered: return BannerPosition::Center;
    case MaxViewPosition::CenterLeft: return BannerPosition::CenterLeft;
    case MaxViewPosition::BottomCenter: return BannerPosition::Bottom;
    case MaxViewPosition::BottomLeft: return BannerPosition::BottomLeft;
    case MaxViewPosition::BottomRight: return BannerPosition::BottomRight;
    }
    // Reached only by a value outside the listed enumerators, such as one made by a cast; it falls
    // back to the top.
    return BannerPosition::Top;
}

MaxAdInfo Info(const std::string& unit, double revenue = 0)
{
    return {unit, "Sandbox", revenue};
}
} // namespace

SandboxMax::SandboxMax(AdSandbox& sandbox) : m_sandbox(sandbox) {}

SandboxAdNetwork& SandboxMax::Network() const
{
    return m_sandbox.Network("M", "MAX");
}

void SandboxMax::SetSdkKey(std::string key)
{
    m_sandbox.CheckMainThread("MAX SetSdkKey");
    m_sdkKey = std::move(key);
}

void SandboxMax::InitializeSdk()
{
    // The key has to be set before this call: with an empty one it returns without raising
    // OnSdkInitializedEvent, and a key set later needs another call.
    m_sandbox.CheckMainThread("MAX InitializeSdk");
    // Without a key the library never comes up, and every load fails.
    if (m_sdkKey.empty()) return;
    Network().Initialize([this] { OnSdkInitializedEvent.Invoke(); });
}

bool SandboxMax::IsInitialized() const
{
    return Network().Initialized();
}

SandboxMax::FullScreenEvents& SandboxMax::EventsOf(AdFormat format)
{
    // Formats other than AppOpen and Rewarded fall through to the interstitial events, so a new
    // full-screen format needs its own case here.
    return format == AdFormat::AppOpen ? AppOpen : format == AdFormat::Rewarded ? Rewarded : Interstitial;
}

SandboxMax::ViewEvents& SandboxMax::ViewEventsOf(AdFormat format)
{
    // MRECs travel through the network as NativeBanner; any other format gets the banner events.
    return format == AdFormat::NativeBanner ? MRec : Banner;
}

// --- Full-screen formats ---

void SandboxMax::Load(AdFormat format, const std::string& unit)
{
    m_sandbox.CheckMainThread("MAX load");
    // The unit is captured by value because the caller's string may be gone by the time the load
    // ends.
    Network().Load(format, unit, [this, format, unit](const std::string& error) {
        if (error.empty())
            EventsOf(format).OnAdLoadedEvent.Invoke(unit, Info(unit));
        else
            EventsOf(format).OnAdLoadFailedEvent.Invoke(unit, MaxErrorInfo{kNoFill, error});
    });
}

void SandboxMax::Show(AdFormat format, const std::string& unit)
{
    m_sandbox.CheckMainThread("MAX show");
    SandboxAdNetwork::ShowEvents e;
    e.opened = [this, format, unit] { EventsOf(format).OnAdDisplayedEvent.Invoke(unit, Info(unit)); };
    e.paid = [this, format, unit](const std::string&, int64_t micros) {
        // Revenue arrives in millionths: 12000 becomes 0.012. The other events leave it at 0.
        EventsOf(format).OnAdRevenuePaidEvent.Invoke(unit, Info(unit, static_cast<double>(micros) / 1e6));
    };
    e.rewarded = [this, format, unit](double amount) {
        // The reward is a whole number, so a fraction in the amount is cut off.
        EventsOf(format).OnAdReceivedRewardEvent.Invoke(unit, MaxReward{"coins", static_cast<int>(amount)}, Info(unit));
    };
    e.closed = [this, format, unit] { EventsOf(format).OnAdHiddenEvent.Invoke(unit, Info(unit)); };
    e.failed = [this, format, unit](const std::string& error) {
        EventsOf(format).OnAdDisplayFailedEvent.Invoke(unit, MaxErrorInfo{-1, error}, Info(unit));
    };
    Network().Show(format, unit, std::move(e));
}

void SandboxMax::LoadAppOpenAd(const std::string& unit) { Load(AdFormat::AppOpen, unit); }
bool SandboxMax::IsAppOpenAdReady(const std::string& unit) const { return Network().IsReady(AdFormat::AppOpen, unit); }
// The two unnamed strings are accepted for the signature only and have no effect on the show.
void SandboxMax::ShowAppOpenAd(const std::string& unit, const std::string&, const std::string&)
{
    Show(AdFormat::AppOpen, unit);
}
void SandboxMax::LoadInterstitial(const std::string& unit) { Load(AdFormat::Interstitial, unit); }
bool SandboxMax::IsInterstitialReady(const std::string& unit) const
{
    return Network().IsReady(AdFormat::Interstitial, unit);
}
void SandboxMax::ShowInterstitial(const std::string& unit, const std::string&, const std::string&)
{
    Show(AdFormat::Interstitial, unit);
}
void SandboxMax::LoadRewardedAd(const std::string& unit) { Load(AdFormat::Rewarded, unit); }
bool SandboxMax::IsRewardedAdReady(const std::string& unit) const { return Network().IsReady(AdFormat::Rewarded, unit); }
void SandboxMax::ShowRewardedAd(const std::string& unit, const std::string&, const std::string&)
{
    Show(AdFormat::Rewarded, unit);
}

// --- Banners and MRECs ---

SandboxMax::View* SandboxMax::Find(AdFormat format, const std::string& unit)
{
    auto it = m_views.find(format);
    // A view matches only if its unit does too. Calls that name a unit since replaced get null
    // here, and so leave the current view alone.
    return it != m_views.end() && it->second.unit == unit ? &it->second : nullptr;
}

const SandboxMax::View* SandboxMax::Find(AdFormat format, const std::string& unit) const
{
    auto it = m_views.find(format);
    return it != m_views.end() && it->second.unit == unit ? &it->second : nullptr;
}

void SandboxMax::Create(AdFormat format, const std::string& unit, MaxViewPosition position)
{
    m_sandbox.CheckMainThread("MAX create view");
    // The network's old banner goes first, as m_views keeps a single view per format and the new
    // one overwrites it whatever its unit.
    Network().DestroyBanner(format);
    View view;
    view.unit = unit;
    view.position = position;
    view.width = format == AdFormat::NativeBanner ? 300 : 320;
    // A fresh number for each view, even when the same unit is created again. If view 4 is
    // replaced by view 5, callbacks and timers made for 4 no longer match.
    view.generation = m_nextGeneration++;
    m_views[format] = view;
    // The load starts after the caller's set-up calls of this frame (width, refresh).
    m_sandbox.After(0, [this, format, generation = view.generation] { LoadView(format, generation); });
}

void SandboxMax::LoadView(AdFormat format, int generation)
{
    auto it = m_views.find(format);
    // The view may have been destroyed or replaced between scheduling and this call.
    if (it == m_views.end() || it->second.generation != generation) return;
    const View& v = it->second;
    // An MREC is always 300 by 250. A banner's height follows its width: 320 gives 50, while 468
    // and above, such as 728, gives 90.
    const Vector2 size = format == AdFormat::NativeBanner ? Vector2{300, 250} : Vector2{v.width, v.width >= 468 ? 90.0f : 50.0f};
    Network().LoadBanner(format, v.unit, ToSandbox(v.position), size, [this, format, generation](const std::string& error) {
        // Looked up again instead of reusing the outer reference, since the map entry may have
        // been erased or overwritten while the ad was loading.
        auto it = m_views.find(format);
        if (it == m_views.end() || it->second.generation != generation) return;
        // A copy, because an event handler may destroy the view and with it the stored string.
        const std::string unit = it->second.unit;
        if (!error.empty())
        {
            ViewEventsOf(format).OnAdLoadFailedEvent.Invoke(unit, MaxErrorInfo{kNoFill, error});
            return;
        }
        // The flag is read when the load ends, so a show or hide call made while it was running is
        // respected, and a refresh does not bring back a hidden view.
        if (!it->second.shown) Network().HideBanner(format);
        // The interval counts from the end of a successful load; a failed one has already returned
        // and schedules nothing.
        if (it->second.autoRefresh)
            m_sandbox.After(kRefreshInterval, [this, format, generation] {
                // Checked again when the timer fires, because refreshing may have been stopped, or
                // the view replaced, during the wait. A timer that passes calls LoadView, which
                // sets up the next one.
                auto again = m_views.find(format);
                if (again != m_views.end() && again->second.generation == generation && again->second.autoRefresh)
                    LoadView(format, generation);
            });
        // Raised for each refresh as well as for the first load, so handlers must expect it
        // repeatedly.
        ViewEventsOf(format).OnAdLoadedEvent.Invoke(unit, Info(unit));
    });
}

void SandboxMax::CreateBanner(const std::string& unit, MaxViewPosition position) { Create(AdFormat::Banner, unit, position); }
void SandboxMax::CreateMRec(const std::string& unit, MaxViewPosition position)
{
    Create(AdFormat::NativeBanner, unit, position);
}

void SandboxMax::ShowBanner(const std::string& unit)
{
    if (View* v = Find(AdFormat::Banner, unit))
    {
        // Remembered as well as passed on, so that a load still running leaves the banner visible
        // when it ends.
        v->shown = true;
        Network().ShowBanner(AdFormat::Banner);
    }
}

void SandboxMax::HideBanner(const std::string& unit)
{
    if (View* v = Find(AdFormat::Banner, unit))
    {
        v->shown = false;
        Network().HideBanner(AdFormat::Banner);
    }
}

void SandboxMax::DestroyBanner(const std::string& unit)
{
    if (!Find(AdFormat::Banner, unit)) return;
    // Removing the entry is what cancels pending loads and refresh timers: their lookup then finds
    // nothing.
    m_views.erase(AdFormat::Banner);
    Network().DestroyBanner(AdFormat::Banner);
}

void SandboxMax::SetBannerWidth(const std::string& unit, float width)
{
    // Only stored here and used by the next LoadView. Set in the same frame as CreateBanner, it
    // applies to the first load; set later, it waits for the next refresh.
    if (View* v = Find(AdFormat::Banner, unit)) v->width = width;
}

void SandboxMax::StopBannerAutoRefresh(const std::string& unit)
{
    // A timer already running is not removed; it finds the flag off when it fires and does
    // nothing.
    if (View* v = Find(AdFormat::Banner, unit)) v->autoRefresh = false;
}

void SandboxMax::ShowMRec(const std::string& unit)
{
    if (View* v = Find(AdFormat::NativeBanner, unit))
    {
        v->shown = true;
        Network().ShowBanner(AdFormat::NativeBanner);
    }
}

void SandboxMax::HideMRec(const std::string& unit)
{
    if (View* v = Find(AdFormat::NativeBanner, unit))
    {
        v->shown = false;
        Network().HideBanner(AdFormat::NativeBanner);
    }
}

void SandboxMax::DestroyMRec(const std::string& unit)
{
    if (!Find(AdFormat::NativeBanner, unit)) return;
    m_views.erase(AdFormat::NativeBanner);
    Network().DestroyBanner(AdFormat::NativeBanner);
}

void SandboxMax::StopMRecAutoRefresh(const std::string& unit)
{
    if (View* v = Find(AdFormat::NativeBanner, unit)) v->autoRefresh = false;
}

bool SandboxMax::AutoRefreshing(AdFormat format, const std::string& unit) const
{
    const View* v = Find(format, unit);
    // False as well when no view with this unit exists.
    return v && v->autoRefresh;
}

void SandboxMax::ShowMediationDebugger()
{
    m_sandbox.OpenDebugScreen("MAX mediation debugger", Network());
}
} // namespace platform::vendor
