/*
 * Draws a test banner as its own canvas with one panel and three text lines: a heading, the
 * network and the unit. The constructor builds it all and adds the banner to the shared list
 * s_live; the destructor takes it off again and removes the canvas. TopCover walks that list to
 * measure how far the visible top banners reach down the screen.
 */
#include "platform/vendor/BannerOverlay.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vendor/OverlayUi.h"
#include "platform/vendor/SandboxAdNetwork.h"

#include <algorithm>

namespace platform::vendor
{
namespace
{
// Both sides of the size are multiplied by this, so a 320 x 50 dp banner becomes a panel of 640 x
// 100 canvas units.
constexpr float kCanvasPerDp = 2.0f;

// Anchors run from 0 at the left and bottom to 1 at the right and top, so {0.5, 1} is the middle
// of the top edge. A value outside the listed cases falls through to bottom centre.
Vector2 Anchor(BannerPosition p)
{
    switch (p)
    {
    case BannerPosition::Top: return {0.5f, 1};
    case BannerPosition::Bottom: return {0.5f, 0};
    case BannerPosition::BottomLeft: return {0, 0};
    case BannerPosition::BottomRight: return {1, 0};
    case BannerPosition::TopLeft: return {0, 1};
    case BannerPosition::TopRight: return {1, 1};
    case BannerPosition::Center: return {0.5f, 0.5f};
    case BannerPosition::CenterLeft: return {0, 0.5f};
    }
    return {0.5f, 0};
}
} // namespace

BannerOverlay::BannerOverlay(const std::string& network, AdFormat format, const std::string& unit,
                             BannerPosition position, Vector2 size)
    : m_position(position)
{
    using namespace overlayui;
    GameObject& root = Canvas("SandboxBanner", kBannerOrder);
    m_root = root;
    const Vector2 canvasSize = size * kCanvasPerDp;
    const bool native = format == AdFormat::NativeBanner;
    Image& panel = Panel(root.transform(), canvasSize, Anchor(position), {0, 0},
                         native ? Color{0.93f, 0.93f, 0.9f, 1} : Color{0.1f, 0.1f, 0.12f, 0.95f});
    m_panel = panel.gameObject();
    const Color ink = native ? Color{0.1f, 0.1f, 0.12f, 1} : Color::White();
    // Three lines must fit the height, but tall cards should not get huge text: 100 units give
    // lines of 33.3, while 500 units would give 166.7 and are held to 40.
    const float lineHeight = std::min(canvasSize.y / 3, 40.0f);
    Label(panel.transform(), native ? "TEST NATIVE AD" : "TEST BANNER", lineHeight * 0.8f, {canvasSize.x, lineHeight},
          {0, lineHeight}, native ? Color{0.75f, 0.5f, 0, 1} : kTestAdYellow)
        .fontStyle = FontStyle::Bold;
    Label(panel.transform(), network, lineHeight * 0.6f, {canvasSize.x, lineHeight}, {0, 0}, ink);
    Label(panel.transform(), unit, lineHeight * 0.5f, {canvasSize.x, lineHeight}, {0, -lineHeight}, ink);
    s_live.push_back(this);
}

BannerOverlay::~BannerOverlay()
{
    // s_live holds raw pointers, so the entry has to go with the object, or TopCover would read
    // freed memory.
    std::erase(s_live, this);
    overlayui::Remove(m_root);
}

void BannerOverlay::SetVisible(bool visible)
{
    // The canvas may already be gone, in which case there is nothing to switch and Visible reports
    // false.
    if (GameObject* g = m_root.Get()) g->SetActive(visible);
}

bool BannerOverlay::Visible() const
{
    const GameObject* g = m_root.Get();
    return g && g->ActiveSelf();
}

bool BannerOverlay::AtTop() const
{
    return m_position == BannerPosition::Top || m_position == BannerPosition::TopLeft ||
           m_position == BannerPosition::TopRight;
}

// Takes the deepest reach among the banners rather than their sum, since two banners side by side
// cover the same rows.
float BannerOverlay::TopCover(float left, float right)
{
    float cover = 0;
    for (const BannerOverlay* banner : s_live)
    {
        GameObject* panel = banner->m_panel.Get();
        if (!panel || !banner->AtTop() || !banner->Visible()) continue;
        const Rect r = panel->GetComponent<RectTransform>()->GetWorldRect();
        // Strict comparisons, so a banner that merely touches the span's edge does not count.
        // World y grows upwards, so r.y is the banner's lower edge: at 980 on a screen 1080 high,
        // the cover is 100.
        if (r.XMax() > left && r.x < right) cover = std::max(cover, static_cast<float>(Screen::Height()) - r.y);
    }
    return cover;
}
} // namespace platform::vendor
