#pragma once
// What the three dialog components share: the plug-in's answer arrives once by name, as the pressed
// button's index in text, and the dialog's scene object goes with it.
#include "platform/runtime/Component.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace TovikAds
{
class AndroidPopup : public platform::Component
{
protected:
    /// `onAnswer(index)` runs for the first answer only; nullopt when the text is no 16-bit number.
    /// The object is destroyed after it.
    void ListenFor(std::string callback, std::function<void(std::optional<int16_t>)> onAnswer);

private:
    bool m_answered = false;
};
} // namespace TovikAds
