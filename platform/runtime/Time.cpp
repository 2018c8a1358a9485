/*
 * Answers time queries from the current runtime's clock, converting its stored counts to seconds,
 * and clamps the few values callers may set.
 */
#include "platform/runtime/Time.h"

#include "platform/runtime/detail/Runtime.h"

#include <algorithm>

namespace platform::Time
{
namespace
{
detail::Clock& C() { return detail::Runtime::Current().clock; }
} // namespace

float DeltaTime()
{
    const detail::Clock& c = C();
    return c.inFixedStep ? c.fixedDeltaTime : static_cast<float>(detail::ToSeconds(c.deltaTime));
}
float UnscaledDeltaTime() { return static_cast<float>(detail::ToSeconds(C().unscaledDeltaTime)); }
double GameTime() { return detail::ToSeconds(C().GameTime()); }
double UnscaledTime() { return detail::ToSeconds(C().unscaledTime); }
double RealtimeSinceStartup() { return detail::ToSeconds(C().realtime); }
std::chrono::system_clock::time_point LocalNow()
{
    // In deterministic mode the base is virtual time counted from the epoch, so the date itself
    // comes from localStart.
    const detail::Clock& c = C();
    const auto base = Engine::Get().Deterministic()
                          ? std::chrono::system_clock::time_point(std::chrono::microseconds(c.realtime))
                          : std::chrono::system_clock::now();
    return base + std::chrono::microseconds(c.localStart + c.localSkipped);
}
void SkipLocalTime(std::chrono::seconds span)
{
    // Skips add up over calls, and a negative span counts as zero, so this never turns the clock
    // back.
    C().localSkipped += std::chrono::duration_cast<std::chrono::microseconds>(std::max(span, std::chrono::seconds(0))).count();
}
float TimeScale() { return C().timeScale; }
void SetTimeScale(float scale) { C().timeScale = std::max(0.0f, scale); }
float FixedDeltaTime() { return C().fixedDeltaTime; }
void SetFixedDeltaTime(float dt) { C().fixedDeltaTime = std::max(0.0001f, dt); }
float MaximumDeltaTime() { return C().maximumDeltaTime; }
unsigned long long FrameCount() { return C().frameCount; }
bool InFixedTimeStep() { return C().inFixedStep; }
float FixedStepAlpha()
{
    const detail::Clock& c = C();
    // An accumulator of 5000 against a step of 20000 gives 0.25; the clamp holds the result at 1
    // when more than a whole step is waiting.
    return std::clamp(static_cast<float>(c.accumulator) / static_cast<float>(c.FixedStep()), 0.0f, 1.0f);
}
} // namespace platform::Time
