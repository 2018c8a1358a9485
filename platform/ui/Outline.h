#pragma once
// A shadow drawn four times, once per diagonal: an outline around text or icons.
#include "platform/ui/Shadow.h"

namespace platform
{
class Outline final : public Shadow
{
public:
    int Copies() const override { return 4; }
    Vector2 CopyOffset(int i) const override
    {
        const float sx = (i & 1) ? -1.0f : 1.0f, sy = (i & 2) ? -1.0f : 1.0f;
        return {effectDistance.x * sx, effectDistance.y * sy};
    }
};
} // namespace platform
