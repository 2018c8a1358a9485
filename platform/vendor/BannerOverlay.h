#pragma once
// A banner or native test ad: a labelled strip or card at its screen position.
#include "platform/runtime/Math.h"
#include "platform/runtime/Object.h"
#include "platform/vendor/AdFormat.h"

#include <string>
#include <vector>

namespace platform
{
class GameObject;
}

namespace platform::vendor
{
enum class BannerPosition;

class BannerOverlay
{
public:
    /// `size` in dp; drawn at twice that in canvas units, as on a phone of about 320 dpi.
    BannerOverlay(const std::string& network, AdFormat format, const std::string& unit, BannerPosition position,
                  Vector2 size);
    ~BannerOverlay();
    BannerOverlay(const BannerOverlay&) = delete;
    BannerOverlay& operator=(const BannerOverlay&) = delete;

    void SetVisible(bool visible);
    bool Visible() const;

    /// Screen pixels down from the top edge that the shown top banners cover over the columns from
    /// `left` to `right` (screen pixels; 0 while none shows there), so the game can keep its own
    /// top strip clear of them, as a phone's banner size lets it.
    static float TopCover(float left, float right);

private:
    bool AtTop() const;

    Ref<GameObject> m_root;
    Ref<GameObject> m_panel;
    BannerPosition m_position;
    /// Every banner alive; the sandbox makes and frees them on the main thread.
    static inline std::vector<const BannerOverlay*> s_live;
};
} // namespace platform::vendor
