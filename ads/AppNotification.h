#pragma once
// Reminds an absent player: each loss of focus schedules one reminder 3 hours on, each gain cancels
// every pending one.
#include "ads/AppNotifications.h"
#include "platform/runtime/Component.h"

#include <memory>
#include <string>

namespace TovikAds
{
class AppNotification : public platform::Component
{
public:
    std::shared_ptr<AppNotifications> messeges;
    /// The last text scheduled.
    std::string messege;
    /// Its position in the list.
    int index = 0;

    /// The run's first focus came before this component existed: it counts as a gain.
    void Start() override;
    void OnApplicationFocus(bool focus) override;
};
} // namespace TovikAds
