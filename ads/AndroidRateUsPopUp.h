#pragma once
// A two-button native rating dialog; its positive button opens `appLink` as the store's rating page.
#include "ads/AndroidPopup.h"
#include "ads/MessageState.h"
#include "platform/runtime/Event.h"

#include <string>

namespace TovikAds
{
class AndroidRateUsPopUp : public AndroidPopup
{
public:
    std::string title;
    std::string message;
    std::string rate;
    std::string declined;
    /// Not set by Create.
    std::string appLink;

    /// RATED after the positive button, DECLINED after the negative one.
    static inline platform::Event<MessageState> onRateUSPopupComplete;

    /// With the buttons "Yes" and "No".
    static AndroidRateUsPopUp& Create(const std::string& title, const std::string& message);
    /// Creates the "AndroidRateUsPopUp" object and shows the dialog.
    static AndroidRateUsPopUp& Create(const std::string& title, const std::string& message, const std::string& rate,
                                      const std::string& declined);

    void Awake() override;
    /// `index`: "0" rate, "1" declined.
    void OnRatePopUpCallBack(std::optional<int16_t> index);
};
} // namespace TovikAds
