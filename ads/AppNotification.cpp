/*
 * Schedules one randomly chosen reminder text when the app loses focus and re-initialises the
 * notification library when it gains focus.
 */
#include "ads/AppNotification.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/Random.h"
#include "platform/vendor/LocalNotifications.h"

namespace TovikAds
{
namespace
{
/// [Units: minutes]
constexpr double kReminderDelay = 180;
} // namespace

void AppNotification::Start()
{
    if (platform::Application::IsFocused()) OnApplicationFocus(true);
}

void AppNotification::OnApplicationFocus(bool focus)
{
    auto& notifications = platform::vendor::LocalNotifications::Get();
    if (focus)
    {
        notifications.Initialize(true);
        return;
    }
    // Without texts nothing is scheduled, and Range is not asked to pick from an empty span.
    if (!messeges || messeges->Notifications.empty()) return;
    // The upper bound is exclusive: three texts give 0, 1 or 2.
    index = platform::Random::Range(0, static_cast<int>(messeges->Notifications.size()));
    messege = messeges->Notifications[static_cast<size_t>(index)];
    // The delay is passed in seconds: 180 * 60 = 10800.
    notifications.SendNotification(platform::Application::ProductName(), messege, kReminderDelay * 60, "", "", "");
}
} // namespace TovikAds
