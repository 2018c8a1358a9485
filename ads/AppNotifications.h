#pragma once
// Shared data asset: the reminder texts one of which is scheduled whenever the app loses focus.
#include <string>
#include <vector>

namespace TovikAds
{
class AppNotifications
{
public:
    std::vector<std::string> Notifications;
};
} // namespace TovikAds
