/*
 * Decides when native dialogs appear and logs some of their answers. Start runs a routine that
 * either marks the first run or prompts for a rating after a delay, while Update watches the
 * connection. The dialogs are built as short-lived objects that hand their texts over at once, so
 * nothing here holds them; answers return through the subscriptions declared in the class.
 */
#include "ads/PopupView.h"

#include "ads/AdsManager.h"
#include "ads/NativeDialog.h"
#include "ads/NativeMessage.h"
#include "ads/NativeRateUS.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Prefs.h"

namespace TovikAds
{
namespace
{
constexpr std::string_view kRateFirstTime = "RateFirstTime";
/// [Units: s, game time]
constexpr float kRatePromptDelay = 3;
} // namespace

PopupView* PopupView::Instance()
{
    if (PopupView* registered = _Instance.Get()) return registered;
    _Instance = platform::FindObjectOfType<PopupView>();
    return _Instance.Get();
}

void PopupView::Awake()
{
    if (!_Instance) _Instance = this;
}

void PopupView::Start()
{
    StartCoroutine(RatePromptLater());
}

platform::Routine PopupView::RatePromptLater()
{
    // An unset preference reads as 0, so the first start only stores 1 and shows nothing. Later
    // starts read 1, wait 3 s and prompt.
    if (platform::Prefs::GetInt(kRateFirstTime) != 0)
    {
        co_await platform::WaitForSeconds(kRatePromptDelay);
        OnRatePopUp();
    }
    else
        platform::Prefs::SetInt(kRateFirstTime, 1);
}

void PopupView::Update()
{
    // The static flag limits this to one message: without it, each frame offline would open
    // another. It must be set to true again before the next message can appear.
    if (internet && platform::Application::InternetReachability() == platform::NetworkReachability::NotReachable)
    {
        OnMessagePopUp();
        internet = false;
    }
}

void PopupView::OnRatePopUp()
{
    NativeRateUS rate(
        "Help Us Improve",
        "Thank you for using our app! Your feedback is incredibly valuable to us as it helps us improve and provide "
        "you with a better experience. We value your opinion and would love to hear your feedback!If you have a "
        "moment, we would greatly appreciate it if you could rate our app and share your thoughts. Your voice will "
        "help us grow and continue to deliver a product that you love. Thank you again for your support!",
        "Rate Now", "Later");
    const AdsManager* ads = AdsManager::Instance();
    // The link is the store prefix from AdsManager followed directly by the application
    // identifier, so the prefix has to end where the identifier begins. It is set before init(),
    // which reads it.
    rate.SetUrlString((ads ? ads->StorePageLink : std::string()) + platform::Application::Identifier());
    rate.init();
}

void PopupView::OnMessagePopUp()
{
    // Constructing the temporary already shows the message, with the default button text.
    NativeMessage("Not Connected To The Internet!", "To Play The Game You Have To Connect To A Network");
}

void PopupView::OnMessagePopUp(const std::string& title, const std::string& message)
{
    NativeMessage(title, message, "Ok");
}

void PopupView::OnUpdatePopUp()
{
    NativeDialog("New Update Available",
                 "We've made some exciting improvements to our app and would love for you to experience them! By "
                 "updating to the latest version, you'll enjoy new features, bug fixes, and overall enhanced "
                 "performance.So, don't wait any longer, Click the 'Update Now' button to take advantage of all the "
                 "new features and improvements. Thank you for your support!",
                 "Update Now", "Later")
        .init();
}

void PopupView::OnRateUSPopupComplete(MessageState state)
{
    // Other states, such as REMIND, pass without a log line.
    if (state == MessageState::RATED)
        platform::Log::Info("Rate Button pressed");
    else if (state == MessageState::DECLINED)
        platform::Log::Info("Declined Button pressed");
}

void PopupView::OnDialogPopupComplete(MessageState) {}

void PopupView::OnMessagePopupComplete(MessageState)
{
    platform::Log::Info("Ok button Clicked");
}
} // namespace TovikAds
