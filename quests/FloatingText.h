#pragma once
// A floating damage number on the HUD.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <string>

namespace platform
{
class Text;
}

namespace game
{
class FloatingText : public platform::Component
{
public:
    /// The number's text element (a child, so it floats away from where it was placed).
    platform::Ref<platform::Text> FloatText;

    /// Sets the text and its colour and floats it, over 1 s, to a random local offset of up to
    /// 100 canvas units.
    void SetTextInfo(const std::string& text, platform::Color color);
    /// Destroys the number (called from the template's own animation).
    void Deactive();
};
} // namespace game
