#pragma once
// A full-screen test ad: labelled with its network, format and unit, a countdown and a close button.
// Rewarded formats earn their reward when the countdown ends.
#include "platform/runtime/Object.h"
#include "platform/vendor/AdFormat.h"

#include <functional>
#include <string>

namespace platform
{
class GameObject;
class Text;
} // namespace platform

namespace platform::vendor
{
class FullScreenAdOverlay
{
public:
    struct Showing
    {
        std::string network;
        AdFormat format = AdFormat::Interstitial;
        std::string unit;
        /// [Units: s, real time] Until the ad ends (and a rewarded ad pays).
        double duration = 5;
        /// The viewer stays to the end; otherwise an answering overlay closes it early.
        bool viewerStays = true;
        /// Closes by itself: at the end, or early when the viewer leaves.
        bool autoClose = true;
    };
    /// `onClosed(rewardEarned)` runs once, when the overlay closes.
    FullScreenAdOverlay(Showing showing, double now, std::function<void(bool)> onClosed);
    ~FullScreenAdOverlay();
    FullScreenAdOverlay(const FullScreenAdOverlay&) = delete;
    FullScreenAdOverlay& operator=(const FullScreenAdOverlay&) = delete;

    /// Advances the countdown; true once the ad has closed.
    bool Tick(double now);
    /// The close button: ends the ad at the next tick.
    void RequestClose() { m_closeRequested = true; }

private:
    bool Rewardable() const;

    Showing m_showing;
    double m_openedAt;
    bool m_closeRequested = false;
    bool m_closed = false;
    std::function<void(bool)> m_onClosed;
    Ref<GameObject> m_root;
    Ref<Text> m_countdown;
};
} // namespace platform::vendor
