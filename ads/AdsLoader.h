#pragma once
// Start-up hook of the ad package: one frame after the first frame, the "TovikAds" template comes in.
#include "platform/runtime/Component.h"

namespace TovikAds
{
class AdsLoader : public platform::Component
{
public:
    /// Runs before the first scene loads: creates the "AdsLoader" object.
    static void OnRuntimeInitialized();
    void Start() override;

private:
    platform::Routine Load();
    static inline platform::Ref<platform::GameObject> loaderObject;
};
} // namespace TovikAds
