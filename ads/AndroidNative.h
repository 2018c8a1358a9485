#pragma once
// The static bridge to the native pop-up plug-in: each call runs one of its manager's static methods
// on the platform's user-interface thread.
#include <string>

namespace TovikAds
{
class AndroidNative
{
public:
    static void showDialog(const std::string& title, const std::string& message, const std::string& yes,
                           const std::string& no);
    static void showMessage(const std::string& title, const std::string& message, const std::string& button);
    static void showRateUsPopUP(const std::string& title, const std::string& message, const std::string& rate,
                                const std::string& declined);
    static void RedirectToWebPage(const std::string& link);
    static void RedirectToAppStoreRatingPage(const std::string& link);
};
} // namespace TovikAds
