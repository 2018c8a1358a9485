#pragma once
// Easing curves for tweens and camera blends.
#include <cstdint>
#include <functional>

namespace platform
{
enum class Ease : uint8_t
{
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce
};

/// A curve from progress in [0, 1] to an eased fraction (0 at 0, 1 at 1; may overshoot between).
using EaseCurve = std::function<float(float)>;

namespace easing
{
/// The eased fraction at progress `t`: exactly 0 at or below 0, exactly 1 at or above 1.
float Evaluate(Ease ease, float t);
} // namespace easing
} // namespace platform
