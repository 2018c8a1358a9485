/*
 * Shows a one-button native message through a scene object and, once it is answered, raises a
 * static event and sets PopupView::internet.
 */
#include "ads/AndroidMessage.h"

#include "ads/AndroidNative.h"
#include "ads/PopupView.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

namespace TovikAds
{
AndroidMessage& AndroidMessage::Create(const std::string& title, const std::string& message)
{
    return Create(title, message, "Ok");
}

AndroidMessage& AndroidMessage::Create(const std::string& title, const std::string& message, const std::string& ok)
{
    auto& popup = platform::GameObject::Create("AndroidMessagePopup").AddComponent<AndroidMessage>();
    popup.title = title;
    popup.message = message;
    popup.ok = ok;
    AndroidNative::showMessage(title, message, ok);
    return popup;
}

void AndroidMessage::Awake()
{
    ListenFor("OnMessagePopUpCallBack", [this](std::optional<int16_t> index) { OnMessagePopUpCallBack(index); });
}

void AndroidMessage::Start()
{
    // A scene change while the message is open would otherwise destroy this object, and the answer
    // would find no receiver.
    platform::DontDestroyOnLoad(gameObject());
}

// The index is ignored, so unreadable text counts as OK too.
void AndroidMessage::OnMessagePopUpCallBack(std::optional<int16_t>)
{
    // Listeners run before the flag is set and still see its earlier value.
    onMessagePopupComplete.Invoke(MessageState::OK);
    PopupView::internet = true;
}
} // namespace TovikAds
