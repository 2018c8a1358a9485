#pragma once
// What the three network adapters share: the configuration they read unit IDs and keys from, the
// analytics sender, and real-time hand-overs that end with the adapter.
#include "platform/runtime/Component.h"

#include <functional>
#include <string_view>

namespace TovikAds
{
class AdsConfigAndroid;

class NetworkAdapter : public platform::Component
{
public:
    /// The Android configuration asset, or nullptr before the package has one.
    static AdsConfigAndroid* Config();

protected:
    static void Analytics(std::string_view name);
    /// Runs `fn` after `seconds` of real time while this adapter still exists.
    void AfterRealtime(double seconds, std::function<void()> fn);
};
} // namespace TovikAds
