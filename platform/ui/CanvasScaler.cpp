/*
 * Computes the canvas scale, either as a fixed factor or from the screen's size relative to the
 * reference.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace platform
{
float CanvasScaler::ScaleFor(Vector2 screenSize) const
{
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-4f);
    const Vector2 ref = glm::max(referenceResolution, Vector2(1));
    const float logW = std::log2(std::max(screenSize.x, 1.0f) / ref.x);
    const float logH = std::log2(std::max(screenSize.y, 1.0f) / ref.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // For 1600x600 against 800x600 the logs are 1 and 0, so a match of 0.5 gives 2^0.5, about
    // 1.41.
    return std::exp2(logW + (logH - logW) * match);
}
} // namespace platform
