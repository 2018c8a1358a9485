#include "ads/AndroidPopup.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

#include <charconv>

namespace TovikAds
{
void AndroidPopup::ListenFor(std::string callback, std::function<void(std::optional<int16_t>)> onAnswer)
{
    RegisterMessage(std::move(callback), [this, onAnswer = std::move(onAnswer)](std::string_view text) {
        // A second answer (a double tap, a repeated callback) before the object is gone changes nothing.
        if (m_answered) return;
        m_answered = true;
        int16_t index = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
        const bool number = ec == std::errc() && end == text.data() + text.size();
        onAnswer(number ? std::optional<int16_t>(index) : std::nullopt);
        platform::Destroy(&gameObject());
    });
}
} // namespace TovikAds
