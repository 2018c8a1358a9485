#pragma once
// The notification package's set-up object: the channel the game's notifications are posted on.
#include "platform/runtime/Component.h"

#include <string>

namespace platform::vendor
{
class NotificationChannel : public Component
{
public:
    /// Shown with every notification of the channel.
    std::string channelName = "Reminders";

    void Awake() override;
};
} // namespace platform::vendor
