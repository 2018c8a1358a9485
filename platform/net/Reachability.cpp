#include "platform/net/Reachability.h"

#include "platform/net/Http.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Task.h"

#include <algorithm>

namespace platform::net
{
namespace
{
// [Units: ms] How often an open question is looked at; the answer itself comes from a worker thread.
constexpr double kAnswerPoll = 100;

Task<void> Probe(ProbeSettings settings)
{
    for (;;)
    {
        const auto request = Get(settings.url);
        while (!request->IsDone())
        {
            Delay poll(kAnswerPoll);
            co_await poll;
        }
        const bool reachable = request->StatusCode() != 0;
        const NetworkReachability now =
            reachable ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
        if (now != Application::InternetReachability())
            Log::Info(reachable ? std::string("Internet reachable")
                                : "Internet not reachable: " + request->Error());
        Application::SetInternetReachability(now);
        Delay wait(std::max(0.001, settings.periodSeconds) * 1000);
        co_await wait;
    }
}
} // namespace

void WatchReachability(NetworkMode mode, const ProbeSettings& settings)
{
    Application::SetInternetReachability(mode == NetworkMode::Offline ? NetworkReachability::NotReachable
                                                                      : NetworkReachability::ViaLocalAreaNetwork);
    if (mode == NetworkMode::Probe) Probe(settings); // runs on by itself until the engine stops
}
} // namespace platform::net
