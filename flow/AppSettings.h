#pragma once
// Fits the game to the device once, at creation: no vertical sync, the game's physics step, a
// render resolution and frame rate chosen from the device's memory and screen.
#include "platform/runtime/Component.h"

#include <string_view>

namespace game
{
enum class RenderRes : int
{
    _Native = 0,
    _1440p = 1,
    _1080p = 2,
    _720p = 3
};

/// Target width of `res` in pixels; `_Native` (or any other value) is the screen's own width.
int TargetWidth(RenderRes res);
std::string_view RenderResName(RenderRes res);

class AppSettings : public platform::Component
{
public:
    // --- Editor values ---
    /// True keeps maxRenderSize as set; false chooses it from the device memory.
    bool fixedRenderScale = false;
    RenderRes maxRenderSize = RenderRes::_720p;
    /// At or below this the device counts as low on memory. [Units: MB]
    int minRamThreshold = 2200;
    /// [Units: frames per second]
    int maxFramerate = 60;
    /// Frame rate at or below minRamThreshold. [Units: frames per second]
    int maxFramerateMinRam = 30;
    /// Render scale at or below minRamThreshold.
    float minRenderScaleMinRam = 0.5f;

    // --- State ---
    /// Device memory as last read. [Units: MB]
    int _sysTemMemory = 0;

    void Awake() override;

    /// Render scale so the 3D view is about maxRenderSize wide, clamped to [0.5, 2]; forced to
    /// minRenderScaleMinRam on low-memory devices.
    void SetRenderScale();
    void SetFrameRate();
    /// maxRenderSize from the device memory: 720p below 4000 MB, 1080p from there.
    void SetRenderScaleSize();
    void SetFixedTimeScale();

private:
    int ReadMemory();
    bool GoodDevice();
    bool IsSystemMemoryLow();
};
} // namespace game
