/*
 * Shows a two-button native rating dialog through a scene object that waits for the answer, opens
 * the rating page on acceptance and reports the choice as a static event.
 */
#include "ads/AndroidRateUsPopUp.h"

#include "ads/AndroidNative.h"
#include "platform/runtime/GameObject.h"

namespace TovikAds
{
AndroidRateUsPopUp& AndroidRateUsPopUp::Create(const std::string& title, const std::string& message)
{
    return Create(title, message, "Yes", "No");
}

AndroidRateUsPopUp& AndroidRateUsPopUp::Create(const std::string& title, const std::string& message,
                                               const std::string& rate, const std::string& declined)
{
    // The receiving object is created before the native call, so it is there when the answer
    // comes.
    auto& popup = platform::GameObject::Create("AndroidRateUsPopUp").AddComponent<AndroidRateUsPopUp>();
    popup.title = title;
    popup.message = message;
    popup.rate = rate;
    popup.declined = declined;
    AndroidNative::showRateUsPopUP(title, message, rate, declined);
    return popup;
}

void AndroidRateUsPopUp::Awake()
{
    ListenFor("OnRatePopUpCallBack", [this](std::optional<int16_t> index) { OnRatePopUpCallBack(index); });
}

void AndroidRateUsPopUp::OnRatePopUpCallBack(std::optional<int16_t> index)
{
    // A missing index equals neither 0 nor 1: no event is raised, and ListenFor still removes the
    // object.
    if (index == 0)
    {
        // Reads appLink at answer time, so a caller may set it after Create returns.
        AndroidNative::RedirectToAppStoreRatingPage(appLink);
        onRateUSPopupComplete.Invoke(MessageState::RATED);
    }
    else if (index == 1)
        onRateUSPopupComplete.Invoke(MessageState::DECLINED);
}
} // namespace TovikAds
