/*
 * Passes a title, a text and one button label to AndroidMessage from within the constructor, so a
 * temporary object is enough. Calling init again shows another message.
 */
#include "ads/NativeMessage.h"

#include "ads/AndroidMessage.h"

namespace TovikAds
{
NativeMessage::NativeMessage(const std::string& title, const std::string& message)
    : NativeMessage(title, message, "Try Again")
{
}

NativeMessage::NativeMessage(const std::string& title, const std::string& message, const std::string& ok)
{
    init(title, message, ok);
}

void NativeMessage::init(const std::string& title, const std::string& message, const std::string& ok) const
{
    AndroidMessage::Create(title, message, ok);
}
} // namespace TovikAds
