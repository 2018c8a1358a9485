/*
 * Hands its channel name to the notification package when it awakes.
 */
#include "platform/vendor/NotificationChannel.h"

#include "platform/vendor/LocalNotifications.h"

namespace platform::vendor
{
void NotificationChannel::Awake()
{
    LocalNotifications::Get().SetChannel(channelName);
}
} // namespace platform::vendor
