#pragma once
// The app's use of native dialogs: a rating prompt on every start after the first, a message while the
// device has no internet connection, and an update notice on request.
#include "ads/AndroidDialog.h"
#include "ads/AndroidMessage.h"
#include "ads/AndroidRateUsPopUp.h"
#include "ads/MessageState.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Subscription.h"

#include <string>

namespace TovikAds
{
class PopupView : public platform::Component
{
public:
    /// The no-internet message may be shown; false while it is on screen.
    static inline bool internet = true;

    /// The registered view, else the first active one in the loaded scenes, else nullptr.
    static PopupView* Instance();

    void Awake() override;
    /// Starts the rating prompt's routine.
    void Start() override;
    /// Shows the no-internet message when the platform reports no connection.
    void Update() override;

    // --- Dialogs ---
    void OnRatePopUp();
    void OnMessagePopUp();
    /// Any message, with the button "Ok".
    void OnMessagePopUp(const std::string& title, const std::string& message);
    /// Its positive button opens an empty link.
    void OnUpdatePopUp();

    // --- Answers ---
    void OnRateUSPopupComplete(MessageState state);
    void OnDialogPopupComplete(MessageState state);
    void OnMessagePopupComplete(MessageState state);

private:
    platform::Routine RatePromptLater();

    platform::Subscription m_rateDone{this, AndroidRateUsPopUp::onRateUSPopupComplete,
                                      &PopupView::OnRateUSPopupComplete};
    platform::Subscription m_dialogDone{this, AndroidDialog::onDialogPopupComplete, &PopupView::OnDialogPopupComplete};
    platform::Subscription m_messageDone{this, AndroidMessage::onMessagePopupComplete,
                                         &PopupView::OnMessagePopupComplete};
    static inline platform::Ref<PopupView> _Instance;
};
} // namespace TovikAds
