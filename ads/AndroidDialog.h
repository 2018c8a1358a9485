#pragma once
// A two-button native dialog; its positive button opens `urlString` as a web page.
#include "ads/AndroidPopup.h"
#include "ads/MessageState.h"
#include "platform/runtime/Event.h"

#include <string>

namespace TovikAds
{
class AndroidDialog : public AndroidPopup
{
public:
    std::string title;
    std::string message;
    std::string yes;
    std::string no;
    /// Opened by the positive button; empty opens nothing.
    std::string urlString;

    /// YES after the positive button, NO after the negative one.
    static inline platform::Event<MessageState> onDialogPopupComplete;

    /// With the buttons "Yes" and "No".
    static AndroidDialog& Create(const std::string& title, const std::string& message);
    /// Creates the "AndroidDialogPopup" object and shows the dialog.
    static AndroidDialog& Create(const std::string& title, const std::string& message, const std::string& yes,
                                 const std::string& no);

    void Awake() override;
    /// `index`: "0" positive, "1" negative.
    void OnDialogPopUpCallBack(std::optional<int16_t> index);
};
} // namespace TovikAds
