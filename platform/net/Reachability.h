#pragma once
// Where the application's internet reachability comes from: a probe of our own over the HTTP client,
// asynchronous and periodic, whose last answer is what Application::InternetReachability() reads; or a
// value forced for runs that must not depend on the machine's network.
#include <string>

namespace platform::net
{
enum class NetworkMode
{
    /// Probe the network and report what it finds.
    Probe,
    /// Always reachable (scripted runs, the bot, tests).
    Online,
    /// Never reachable.
    Offline
};

struct ProbeSettings
{
    /// Asked with a GET; any HTTP answer, whatever its status, means the internet is reachable.
    std::string url = "https://connectivitycheck.gstatic.com/generate_204";
    /// [Units: s, real time] [Limit: > 0] From one answer to the next question.
    double periodSeconds = 10;
};

/// Sets the running engine's reachability by `mode`; Probe starts the probe, which runs until the
/// engine stops. The application reads as reachable until the first answer.
void WatchReachability(NetworkMode mode, const ProbeSettings& settings = {});
} // namespace platform::net
