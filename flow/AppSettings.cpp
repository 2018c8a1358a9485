/*
 * Applies device-dependent quality settings in one pass when the component awakes. Installed
 * memory picks a target width, the screen width turns that into a render scale, and a separate
 * low-memory check can override both scale and frame rate. The two memory checks use different
 * limits, so a 3000 MB device with the default fields gets 720p but still runs at 60 frames per
 * second.
 */
#include "flow/AppSettings.h"

#include "core/Mev_Log.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Time.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace game
{
namespace
{
constexpr float kPhysicsStep = 0.033f;
constexpr int kGoodDeviceMemoryMB = 4000;
constexpr float kMinRenderScale = 0.5f;
constexpr float kMaxRenderScale = 2.0f;
} // namespace

int TargetWidth(RenderRes res)
{
    switch (res)
    {
    case RenderRes::_1440p:
        return 2560;
    case RenderRes::_1080p:
        return 1920;
    case RenderRes::_720p:
        return 1280;
    default:
        return platform::Screen::Width();
    }
}

std::string_view RenderResName(RenderRes res)
{
    switch (res)
    {
    case RenderRes::_Native:
        return "_Native";
    case RenderRes::_1440p:
        return "_1440p";
    case RenderRes::_1080p:
        return "_1080p";
    case RenderRes::_720p:
        return "_720p";
    }
    return "_Native";
}

void AppSettings::Awake()
{
    platform::QualitySettings::SetVSyncCount(0);
    SetFixedTimeScale();
    // Must come before SetRenderScale, which reads the maxRenderSize written here.
    if (!fixedRenderScale) SetRenderScaleSize();
    SetRenderScale();
    SetFrameRate();
}

void AppSettings::SetRenderScale()
{
    const float width = static_cast<float>(TargetWidth(maxRenderSize));
    // The floor of 1 keeps the division below valid if the screen reports a width of 0.
    const float screenWidth = static_cast<float>(std::max(1, platform::Screen::Width()));
    // 1080p on a 2560-wide screen gives 1920 / 2560 = 0.75. 720p on a 3840-wide screen gives 0.33,
    // which is raised to 0.5.
    float scale = std::clamp(width / screenWidth, kMinRenderScale, kMaxRenderScale);

    char line[96];
    std::snprintf(line, sizeof line, "Settings render scale to %g%% based on %s",
                  static_cast<double>(scale * 100), std::string(RenderResName(maxRenderSize)).c_str());
    Mev_Log::LogEvent(this, std::string(line));

    // Replaces the ratio after the clamp, so minRenderScaleMinRam is applied exactly as set.
    if (IsSystemMemoryLow()) scale = minRenderScaleMinRam;
    platform::QualitySettings::SetRenderScale(scale);
}

void AppSettings::SetFrameRate()
{
    platform::Application::SetTargetFrameRate(IsSystemMemoryLow() ? maxFramerateMinRam : maxFramerate);
}

void AppSettings::SetRenderScaleSize()
{
    maxRenderSize = GoodDevice() ? RenderRes::_1080p : RenderRes::_720p;
}

void AppSettings::SetFixedTimeScale()
{
    platform::Time::SetFixedDeltaTime(kPhysicsStep);
}

int AppSettings::ReadMemory()
{
    _sysTemMemory = platform::SystemInfo::SystemMemorySize();
    return _sysTemMemory;
}

bool AppSettings::GoodDevice()
{
    return ReadMemory() >= kGoodDeviceMemoryMB;
}

bool AppSettings::IsSystemMemoryLow()
{
    return ReadMemory() <= minRamThreshold;
}
} // namespace game
