#pragma once
// Placed on a screen that wants the native banner instead of the banner while it is shown.
#include "platform/runtime/Component.h"

namespace TovikAds
{
class NativeAdsController : public platform::Component
{
public:
    void OnEnable() override;
    void OnDisable() override;
};
} // namespace TovikAds
