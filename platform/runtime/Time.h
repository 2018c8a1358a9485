#pragma once
// Frame time, game time under the time scale, real time and the device's local date and time.
#include <chrono>

namespace platform::Time
{
/// Scaled seconds of the last frame; the step length inside a physics step. [Units: s]
float DeltaTime();
/// Unscaled seconds of the last frame, capped at MaximumDeltaTime. [Units: s]
float UnscaledDeltaTime();
/// Game time since start (the physics clock inside a physics step). [Units: s]
double GameTime();
double UnscaledTime();
/// Real seconds since start; virtual in deterministic mode (advances by the unscaled frame time).
double RealtimeSinceStartup();
/// The device's local date and time: the system clock, or in deterministic mode a fixed date plus
/// the virtual real time; both plus whatever SkipLocalTime added.
std::chrono::system_clock::time_point LocalNow();
/// Moves the local clock on, as a phone left aside for hours would (tests, development runs).
/// [Limit: >= 0]
void SkipLocalTime(std::chrono::seconds span);
float TimeScale();
/// [Limit: >= 0] 0 pauses game time and physics.
void SetTimeScale(float scale);
float FixedDeltaTime();
/// [Units: s] [Limit: > 0]
void SetFixedDeltaTime(float dt);
float MaximumDeltaTime();
/// Frames started since boot (1 during the first frame).
unsigned long long FrameCount();
/// True while a physics step runs.
bool InFixedTimeStep();
/// Fraction of a physics step accumulated past the last step, for drawing interpolated bodies.
float FixedStepAlpha();
} // namespace platform::Time
