#pragma once
// The rating prompt described by its texts and the store link its positive button opens. It is shown
// as a plain two-button dialog whose positive button opens the link as a web page.
#include <string>

namespace TovikAds
{
class NativeRateUS
{
public:
    std::string title;
    std::string message;
    std::string yesButton;
    std::string noButton;
    std::string appLink;

    NativeRateUS(std::string title, std::string message, std::string yesButton, std::string noButton);
    void SetUrlString(std::string url);
    void init() const;
};
} // namespace TovikAds
