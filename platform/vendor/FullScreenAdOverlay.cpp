/*
 * Plays a timed test ad over the game and reports at its close whether a reward was earned. Tick
 * drives everything from the time passed in: it updates the countdown, decides whether an
 * automatic close is due and carries out any close requested. The button and the timers only set
 * m_closeRequested, so closing and the callback happen in one place.
 */
#include "platform/vendor/FullScreenAdOverlay.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vendor/OverlayUi.h"

#include <cmath>

namespace platform::vendor
{
namespace
{
// A viewer who leaves early does so this far into the ad.
constexpr double kLeaveFraction = 0.4;
// An answering overlay lingers this long on the finished ad before closing it.
constexpr double kAutoCloseDelay = 1.0;
} // namespace

FullScreenAdOverlay::FullScreenAdOverlay(Showing showing, double now, std::function<void(bool)> onClosed)
    : m_showing(std::move(showing)), m_openedAt(now), m_onClosed(std::move(onClosed))
{
    using namespace overlayui;
    GameObject& root = Canvas("SandboxFullScreenAd", kFullScreenOrder);
    m_root = root;
    Image& shade = Blocker(root.transform(), {0.02f, 0.02f, 0.05f, 0.96f});
    Image& panel = Panel(shade.transform(), {1100, 620}, {0.5f, 0.5f}, {0, 0}, {0.12f, 0.13f, 0.2f, 1});
    Transform& p = panel.transform();
    Label(p, "TEST AD", 72, {1000, 100}, {0, 220}, kTestAdYellow).fontStyle = FontStyle::Bold;
    Label(p, std::string(FormatName(m_showing.format)) + " - " + m_showing.network, 44, {1000, 70}, {0, 110});
    Label(p, "Unit: " + m_showing.unit, 30, {1000, 50}, {0, 40}, {0.8f, 0.85f, 0.95f, 1});
    m_countdown = Label(p, "", 36, {1000, 60}, {0, -50});
    Action(p, "Close", {260, 84}, {0, -200}, [this] { RequestClose(); });
    // Fills the empty countdown text straight away, with no time elapsed, instead of leaving it
    // blank until the owner's first tick.
    Tick(now);
}

FullScreenAdOverlay::~FullScreenAdOverlay()
{
    overlayui::Remove(m_root);
}

bool FullScreenAdOverlay::Rewardable() const
{
    return m_showing.format == AdFormat::Rewarded || m_showing.format == AdFormat::RewardedInterstitial;
}

bool FullScreenAdOverlay::Tick(double now)
{
    if (m_closed) return true;
    const double elapsed = now - m_openedAt;
    const bool finished = elapsed >= m_showing.duration;
    // Held at 0 once the ad is over. The text rounds up, so 4.2 s left reads "5 s" and the count
    // never shows 0 while the ad still runs.
    const double left = std::max(0.0, m_showing.duration - elapsed);
    if (Text* t = m_countdown.Get())
        t->text = finished ? (Rewardable() ? "Reward earned - close the ad" : "Ad finished - close the ad")
                           : (Rewardable() ? "Reward in " : "Ad ends in ") +
                                 std::to_string(static_cast<int>(std::ceil(left))) + " s";
    if (m_showing.autoClose)
    {
        // With a duration of 5 s, a viewer who leaves goes at 2 s, before the end and so without a
        // reward; one who stays has the ad closed at 6 s.
        if (!m_showing.viewerStays && elapsed >= m_showing.duration * kLeaveFraction) m_closeRequested = true;
        if (elapsed >= m_showing.duration + kAutoCloseDelay) m_closeRequested = true;
    }
    if (!m_closeRequested) return false;
    // Set before the callback, so a nested Tick returns early and the callback runs only once. The
    // reward needs both a rewarded format and a finished countdown; a rewarded ad closed by hand
    // before its end reports false.
    m_closed = true;
    overlayui::Remove(m_root);
    if (m_onClosed) m_onClosed(Rewardable() && finished);
    return true;
}
} // namespace platform::vendor
