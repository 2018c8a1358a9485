#pragma once
// Hook for the platform's ad-tracking authorisation prompt; the prompt is empty on this platform.
#include "platform/runtime/Component.h"

namespace TovikAds
{
class AppTracking : public platform::Component
{
public:
    /// [Units: s, game time] Wait before an automatic prompt.
    float DelayInTracking = 4;
    /// Nothing happens by itself; a caller of ShowTracking decides.
    bool Manual = true;

    /// The recorded instance only; the scene is not searched.
    static AppTracking* Instance() { return _Instance.Get(); }
    void Awake() override;
    void Start() override;
    void ShowTracking();

private:
    platform::Routine PromptLater();
    static inline platform::Ref<AppTracking> _Instance;
};
} // namespace TovikAds
