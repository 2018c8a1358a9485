#pragma once
// A banner or native test ad: a labelled strip or card at its screen position.
#include "platform/runtime/Math.h"
#include "platform/runtime/Object.h"
#include "platform/vendor/AdFormat.h"

#include <string>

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

private:
    Ref<GameObject> m_root;
};
} // namespace platform::vendor
