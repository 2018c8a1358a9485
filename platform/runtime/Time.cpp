#include "platform/runtime/Time.h"

#include "platform/runtime/Engine.h"

#include <algorithm>

namespace platform::Time
{
namespace
{
Engine::TimeState& T() { return Engine::Get().TimeData(); }
} // namespace

float DeltaTime() { return T().deltaTime; }
float UnscaledDeltaTime() { return T().unscaledDeltaTime; }
double GameTime() { return T().inFixedStep ? T().fixedTime : T().time; }
double UnscaledTime() { return T().unscaledTime; }
double RealtimeSinceStartup() { return T().realtime; }
float TimeScale() { return T().timeScale; }
void SetTimeScale(float scale) { T().timeScale = std::max(0.0f, scale); }
float FixedDeltaTime() { return T().fixedDeltaTime; }
void SetFixedDeltaTime(float dt) { T().fixedDeltaTime = std::max(0.0001f, dt); }
float MaximumDeltaTime() { return T().maximumDeltaTime; }
unsigned long long FrameCount() { return T().frameCount; }
bool InFixedTimeStep() { return T().inFixedStep; }
float FixedStepAlpha() { return static_cast<float>(std::clamp(T().accumulator / T().fixedDeltaTime, 0.0, 1.0)); }
} // namespace platform::Time
