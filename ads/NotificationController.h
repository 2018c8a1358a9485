#pragma once
// Sets the local-notification package up on its first frame and clears what an earlier run left pending.
#include "platform/runtime/Component.h"

#include <memory>

namespace platform
{
class TemplateBase;
}

namespace TovikAds
{
class NotificationController : public platform::Component
{
public:
    /// The notification package's own set-up object.
    std::shared_ptr<platform::TemplateBase> NotificationsPrefab;
    /// [Units: s] Not read.
    float DelayInRequest = 4;

    void Start() override;
    /// Instantiates NotificationsPrefab under this object, then initialises the package cancelling
    /// everything pending.
    void Init();
};
} // namespace TovikAds
