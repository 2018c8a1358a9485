#pragma once
// Splits whole engine frames by subsystem: a phase observer charges each phase's time to the
// subsystem that owns the phase.
#include <array>
#include <chrono>

namespace platform
{
class Engine;
}

namespace bench
{
enum Subsystem
{
    kLogic,
    kPhysics,
    kAnimation,
    kNavigation,
    kUI,
    kOther,
    kSubsystemCount
};
inline constexpr std::array<const char*, kSubsystemCount> kSubsystemNames{"logic",      "physics", "animation",
                                                                          "navigation", "ui",      "other"};

/// Time per subsystem, added up between marks.
class FrameSplit
{
public:
    using Clock = std::chrono::steady_clock;
    /// The split the probes charge.
    static FrameSplit& Get();
    /// Charges the time since the last mark to `s` and marks now. Game code wrapped in a pair of
    /// charges (to the caller's subsystem, then to another) is moved to the other.
    void Charge(Subsystem s)
    {
        const Clock::time_point now = Clock::now();
        m_ms[s] += std::chrono::duration<double, std::milli>(now - m_mark).count();
        m_mark = now;
    }
    void Reset()
    {
        m_ms = {};
        m_mark = Clock::now();
    }
    /// [Units: ms]
    const std::array<double, kSubsystemCount>& Totals() const { return m_ms; }

private:
    std::array<double, kSubsystemCount> m_ms{};
    Clock::time_point m_mark = Clock::now();
};

/// Observes the engine's phases (and adds a UI layout pass standing in for a windowed frame's
/// drawing), creating the physics, animation and navigation systems first.
void AddProbes(platform::Engine& engine);
} // namespace bench
