#pragma once
// A colour gradient as the editor stores it: colour keys and alpha keys along [0, 1].
#include "platform/runtime/Math.h"

#include <vector>

namespace platform
{
struct Gradient
{
    struct ColorKey
    {
        Color color = Color::White();
        /// [Limit: 0 .. 1]
        float time = 0;
    };
    struct AlphaKey
    {
        float alpha = 1;
        /// [Limit: 0 .. 1]
        float time = 0;
    };
    /// Empty: a new gradient, white and opaque throughout.
    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;
};
} // namespace platform
