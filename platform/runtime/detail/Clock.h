#pragma once
// The engine's clocks on one integer base (microseconds), so steps and waits fall due exactly.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::detail
{
using Micros = int64_t;

inline Micros ToMicros(double seconds)
{
    return static_cast<Micros>(std::llround(seconds * 1e6));
}

inline double ToSeconds(Micros us)
{
    return static_cast<double>(us) / 1e6;
}

struct Clock
{
    Micros time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
    Micros deltaTime = 0, unscaledDeltaTime = 0;
    /// Scaled time not yet consumed by physics steps.
    Micros accumulator = 0;
    float timeScale = 1, fixedDeltaTime = 0.02f, maximumDeltaTime = 0.333f;
    unsigned long long frameCount = 0;
    bool inFixedStep = false;
    /// Deterministic runs: the local date at boot, since the epoch. Added to the local clock.
    Micros localStart = 0;
    /// Local time skipped ahead (Time::SkipLocalTime).
    Micros localSkipped = 0;

    Micros FixedStep() const { return std::max<Micros>(1, ToMicros(fixedDeltaTime)); }
    /// Game time as code sees it: the physics clock inside a physics step.
    Micros GameTime() const { return inFixedStep ? fixedTime : time; }

    /// A frame starts (before its input is read).
    void NextFrame() { ++frameCount; }
    /// The frame lasts `unscaled` of real time (capped at the maximum frame time).
    void Advance(Micros unscaled)
    {
        unscaled = std::clamp<Micros>(unscaled, 0, ToMicros(maximumDeltaTime));
        unscaledDeltaTime = unscaled;
        realtime += unscaled;
        unscaledTime += unscaled;
        deltaTime = static_cast<Micros>(std::llround(static_cast<double>(unscaled) * timeScale));
        time += deltaTime;
        if (timeScale > 0) accumulator += deltaTime;
    }
    /// A held frame: real time runs on, every other clock stands still.
    void Hold(Micros unscaled)
    {
        realtime += std::clamp<Micros>(unscaled, 0, ToMicros(maximumDeltaTime));
        unscaledDeltaTime = deltaTime = 0;
    }
    /// True when a physics step is due: enters it (the caller runs it, then EndFixedStep).
    bool BeginFixedStep()
    {
        if (timeScale <= 0 || accumulator < FixedStep()) return false;
        inFixedStep = true;
        return true;
    }
    void EndFixedStep()
    {
        const Micros step = FixedStep();
        fixedTime += step;
        accumulator -= step;
        inFixedStep = false;
    }
};
} // namespace platform::detail
