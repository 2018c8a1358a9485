#pragma once
// A one-button native message, kept across scene loads from its first frame.
#include "ads/AndroidPopup.h"
#include "ads/MessageState.h"
#include "platform/runtime/Event.h"

#include <string>

namespace TovikAds
{
class AndroidMessage : public AndroidPopup
{
public:
    std::string title;
    std::string message;
    std::string ok;

    /// OK, whichever button answered.
    static inline platform::Event<MessageState> onMessagePopupComplete;

    /// With the button "Ok".
    static AndroidMessage& Create(const std::string& title, const std::string& message);
    /// Creates the "AndroidMessagePopup" object and shows the message.
    static AndroidMessage& Create(const std::string& title, const std::string& message, const std::string& ok);

    void Awake() override;
    void Start() override;
    /// Lets the no-internet message come back (PopupView::internet).
    void OnMessagePopUpCallBack(std::optional<int16_t> index);
};
} // namespace TovikAds
