#pragma once
// Draws a graphic's quads once more, offset and tinted, beneath it (readable text over the world).
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace platform
{
class Shadow : public Component
{
public:
    Color effectColor{0, 0, 0, 0.5f};
    /// Offset of the copy. [Units: canvas units]
    Vector2 effectDistance{1, -1};
    /// Copies drawn beneath the graphic, and the offset of each.
    virtual int Copies() const { return 1; }
    virtual Vector2 CopyOffset(int /*i*/) const { return effectDistance; }
};
} // namespace platform
