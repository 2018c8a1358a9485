#pragma once
// How the sandbox services behave: fill rate, load latency, show failures, reward completion and the
// consent region. Named presets, adjustable per network.
#include <optional>
#include <string>
#include <string_view>

namespace platform::vendor
{
struct SandboxProfile
{
    std::string name = "always";
    /// [Limit: 0..1] Chance that a load fills.
    double fillRate = 1;
    /// [Units: s, real time] A load completes after a delay drawn from this range.
    double minLatency = 0.2;
    double maxLatency = 0.8;
    /// [Limit: 0..1] Chance that showing a loaded full-screen ad fails.
    double showFailureRate = 0;
    /// [Limit: 0..1] Chance that the viewer of a rewarded ad stays to the reward.
    double rewardCompletion = 1;
    /// "EEA": a consent form on first run; "other": ads may be requested without one.
    std::string consentRegion = "EEA";
    /// The consent information update fails (no network, misconfigured app).
    bool consentUpdateError = false;
    /// Overlays answer themselves (headless runs, bots): a form consents, an ad closes after its timer.
    bool autoClose = true;

    /// "always", "never", "flaky" or "slow"; nullopt for any other name.
    static std::optional<SandboxProfile> Preset(std::string_view name);
};
} // namespace platform::vendor
