#include "ads/AppTracking.h"

namespace TovikAds
{
void AppTracking::Awake()
{
    if (!_Instance) _Instance = this;
}

void AppTracking::Start()
{
    if (!Manual) StartCoroutine(PromptLater());
}

platform::Routine AppTracking::PromptLater()
{
    co_await platform::WaitForSeconds(DelayInTracking);
    ShowTracking();
}

// This platform has no tracking authorisation prompt.
void AppTracking::ShowTracking() {}
} // namespace TovikAds
