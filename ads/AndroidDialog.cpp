/*
 * Shows a two-button native dialog through a scene object that waits for the plug-in's answer and
 * turns it into a static event.
 */
#include "ads/AndroidDialog.h"

#include "ads/AndroidNative.h"
#include "platform/runtime/GameObject.h"

namespace TovikAds
{
AndroidDialog& AndroidDialog::Create(const std::string& title, const std::string& message)
{
    return Create(title, message, "Yes", "No");
}

AndroidDialog& AndroidDialog::Create(const std::string& title, const std::string& message, const std::string& yes,
                                     const std::string& no)
{
    // The component is added before the native call, so the object that receives the answer exists
    // by the time a button can be pressed.
    auto& dialog = platform::GameObject::Create("AndroidDialogPopup").AddComponent<AndroidDialog>();
    dialog.title = title;
    dialog.message = message;
    dialog.yes = yes;
    dialog.no = no;
    AndroidNative::showDialog(title, message, yes, no);
    return dialog;
}

void AndroidDialog::Awake()
{
    ListenFor("OnDialogPopUpCallBack", [this](std::optional<int16_t> index) { OnDialogPopUpCallBack(index); });
}

void AndroidDialog::OnDialogPopUpCallBack(std::optional<int16_t> index)
{
    // An index other than 0 or 1, or text that is no number, raises no event, yet ListenFor still
    // destroys the object.
    if (index == 0)
    {
        // Create leaves urlString unset, so the caller must fill it on the returned dialog before
        // the answer arrives.
        AndroidNative::RedirectToWebPage(urlString);
        onDialogPopupComplete.Invoke(MessageState::YES);
    }
    else if (index == 1)
        onDialogPopupComplete.Invoke(MessageState::NO);
}
} // namespace TovikAds
