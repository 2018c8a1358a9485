/*
 * Builds a named preset from the struct's defaults and changes only what differs, so "always" is
 * the defaults untouched and an unknown name gives nullopt instead of a fallback.
 */
#include "platform/vendor/SandboxProfile.h"

namespace platform::vendor
{
std::optional<SandboxProfile> SandboxProfile::Preset(std::string_view name)
{
    SandboxProfile p;
    p.name = std::string(name);
    if (name == "always") return p;
    if (name == "never")
    {
        p.fillRate = 0;
        return p;
    }
    if (name == "flaky")
    {
        p.fillRate = 0.5;
        p.minLatency = 0.2;
        p.maxLatency = 4;
        p.showFailureRate = 0.2;
        p.rewardCompletion = 0.7;
        return p;
    }
    if (name == "slow")
    {
        p.minLatency = 4;
        p.maxLatency = 10;
        return p;
    }
    return std::nullopt;
}
} // namespace platform::vendor
