#pragma once
// A two-button dialog described by its texts; init() shows it.
#include <string>

namespace TovikAds
{
class NativeDialog
{
public:
    std::string title;
    std::string message;
    std::string yesButton;
    std::string noButton;

    NativeDialog(std::string title, std::string message, std::string yesButton, std::string noButton);
    void init() const;
};
} // namespace TovikAds
