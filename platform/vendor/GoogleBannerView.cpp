/*
 * Gives the game a banner object in the style of Google's library and passes its calls to the
 * sandbox network. The network is addressed by slot, which Slot derives from the height, so views
 * with the same slot act on the same banner. Loading ends in a callback that raises the view's
 * events; Destroy turns every later load, show, hide or destroy into a no-op.
 */
#include "platform/vendor/GoogleBannerView.h"

#include "platform/vendor/AdSandbox.h"
#include "platform/vendor/SandboxAdNetwork.h"

#include <algorithm>

namespace platform::vendor
{
namespace
{
BannerPosition ToSandbox(GoogleAdPosition p)
{
    switch (p)
    {
    case GoogleAdPosition::Top: return BannerPosition::Top;
    case GoogleAdPosition::Bottom: return BannerPosition::Bottom;
    case GoogleAdPosition::TopLeft: return BannerPosition::TopLeft;
    case GoogleAdPosition::TopRight: return BannerPosition::TopRight;
    case GoogleAdPosition::BottomLeft: return BannerPosition::BottomLeft;
    case GoogleAdPosition::BottomRight: return BannerPosition::BottomRight;
    case GoogleAdPosition::Center: return BannerPosition::Center;
    }
    // Reached only by a value outside the enum's named positions.
    return BannerPosition::Top;
}
} // namespace

GoogleAdSize GoogleAdSize::CurrentOrientationAnchoredAdaptive(int widthDp)
{
    // The height is 15% of the width, in whole dp, held between 50 and 90: a width of 320 gives
    // 48, raised to 50; 411 gives 61; 800 gives 120, cut to 90.
    return {widthDp, std::clamp(widthDp * 15 / 100, 50, 90), true};
}

GoogleBannerView::GoogleBannerView(SandboxGoogleAds& library, std::string unit, GoogleAdSize size,
                                   GoogleAdPosition position)
    : m_library(library), m_unit(std::move(unit)), m_size(size), m_position(position)
{
    m_library.Sandbox().CheckMainThread("Google BannerView");
    ++s_live;
}

// Clearing the flag tells a load still pending that its captured pointer to this view is no longer
// valid. The callback holds its own share of the flag, so it can read it after the view is freed.
GoogleBannerView::~GoogleBannerView()
{
    *m_alive = false;
    --s_live;
}

// A medium rectangle takes the network's native slot, so a banner and a native banner can coexist.
AdFormat GoogleBannerView::Slot() const
{
    // The 300 x 250 rectangle just meets this limit, while adaptive banners stop at 90 and stay in
    // the ordinary slot.
    return m_size.Height >= 250 ? AdFormat::NativeBanner : AdFormat::Banner;
}

void GoogleBannerView::LoadAd(const GoogleAdRequest&)
{
    m_library.Sandbox().CheckMainThread("Google BannerView.LoadAd");
    if (m_destroyed) return;
    m_library.Network().LoadBanner(Slot(), m_unit, ToSandbox(m_position),
                                   {static_cast<float>(m_size.Width), static_cast<float>(m_size.Height)},
                                   [this, alive = m_alive](const std::string& error) {
                                       // The flag must be tested first: m_destroyed is a member
                                       // and may be read only while the view exists.
                                       if (!*alive || m_destroyed) return;
                                       if (!error.empty()) return OnBannerAdLoadFailed.Invoke(error);
                                       // Hide may have been called while the load was pending, so
                                       // it is repeated for the loaded banner before listeners are
                                       // told.
                                       if (m_hidden) m_library.Network().HideBanner(Slot());
                                       OnBannerAdLoaded.Invoke();
                                       OnAdImpressionRecorded.Invoke();
                                   });
}

void GoogleBannerView::Show()
{
    m_library.Sandbox().CheckMainThread("Google BannerView.Show");
    if (m_destroyed) return;
    m_hidden = false;
    m_library.Network().ShowBanner(Slot());
}

void GoogleBannerView::Hide()
{
    m_library.Sandbox().CheckMainThread("Google BannerView.Hide");
    if (m_destroyed) return;
    m_hidden = true;
    m_library.Network().HideBanner(Slot());
}

void GoogleBannerView::Destroy()
{
    m_library.Sandbox().CheckMainThread("Google BannerView.Destroy");
    if (m_destroyed) return;
    m_destroyed = true;
    m_library.Network().DestroyBanner(Slot());
}
} // namespace platform::vendor
