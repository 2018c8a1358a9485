#pragma once
// A one-button message, shown as it is made.
#include <string>

namespace TovikAds
{
class NativeMessage
{
public:
    /// With the button "Try Again".
    NativeMessage(const std::string& title, const std::string& message);
    NativeMessage(const std::string& title, const std::string& message, const std::string& ok);
    void init(const std::string& title, const std::string& message, const std::string& ok) const;
};
} // namespace TovikAds
