/*
 * Gives the adapters null-tolerant access to configuration and analytics, and delayed calls.
 */
#include "ads/NetworkAdapter.h"

#include "ads/AdsConfigLoader.h"
#include "ads/TovikAnalytics.h"
#include "platform/runtime/Task.h"

namespace TovikAds
{
namespace
{
platform::Task<> RunLater(platform::Ref<platform::Component> owner, double ms, std::function<void()> fn)
{
    // The coroutine outlives its caller, so owner and function are taken by value; the owner is
    // tested only after the wait.
    co_await platform::Delay(ms);
    if (owner) fn();
}
} // namespace

AdsConfigAndroid* NetworkAdapter::Config()
{
    auto* loader = AdsConfigLoader::Instance();
    return loader ? loader->adsConfigAndroid.get() : nullptr;
}

void NetworkAdapter::Analytics(std::string_view name)
{
    if (auto* analytics = TovikAnalytics::Instance()) analytics->LogEvent(name);
}

void NetworkAdapter::AfterRealtime(double seconds, std::function<void()> fn)
{
    // Delay takes milliseconds: 0.1 s becomes 100.
    RunLater(this, seconds * 1000.0, std::move(fn));
}
} // namespace TovikAds
