#pragma once
// Sets its canvas's scale factor from the screen size, so layouts fit phones and desktops.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace platform
{
class CanvasScaler final : public Component
{
public:
    enum class ScaleMode
    {
        ConstantPixelSize,
        ScaleWithScreenSize
    };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    /// ConstantPixelSize: screen pixels per canvas unit. [Limit: > 0]
    float scaleFactor = 1;
    /// ScaleWithScreenSize: the resolution the layout was made for. [Units: px] [Limit: > 0]
    Vector2 referenceResolution{800, 600};
    /// ScaleWithScreenSize: 0 follows the width, 1 the height, between blends them (log scale).
    float matchWidthOrHeight = 0;

    /// Scale factor for a screen of `screenSize` pixels.
    float ScaleFor(Vector2 screenSize) const;
};
} // namespace platform
