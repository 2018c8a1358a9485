/*
 * Turns pop-up and link requests into static calls on the native plug-in, each made of a method
 * name and a list of strings.
 */
#include "ads/AndroidNative.h"

#include "platform/vendor/NativePopup.h"

namespace TovikAds
{
namespace
{
// The plug-in receives the strings by position, so their order matters: title, message, then the
// captions with the positive button before the negative one. A method name is plain text, which
// the compiler cannot check.
void Call(const char* method, std::vector<std::string> args)
{
    platform::vendor::NativePopup::Get().CallStatic(method, args);
}
} // namespace

void AndroidNative::showDialog(const std::string& title, const std::string& message, const std::string& yes,
                               const std::string& no)
{
    Call("ShowDialogPopup", {title, message, yes, no});
}

void AndroidNative::showMessage(const std::string& title, const std::string& message, const std::string& button)
{
    Call("ShowMessagePopup", {title, message, button});
}

void AndroidNative::showRateUsPopUP(const std::string& title, const std::string& message, const std::string& rate,
                                    const std::string& declined)
{
    Call("ShowRatePopup", {title, message, rate, declined});
}

void AndroidNative::RedirectToWebPage(const std::string& link)
{
    Call("OpenWebPage", {link});
}

void AndroidNative::RedirectToAppStoreRatingPage(const std::string& link)
{
    Call("OpenAppRatingPage", {link});
}
} // namespace TovikAds
