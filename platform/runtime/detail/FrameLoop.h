#pragma once
// The player loop: one frame over the phase table, physics steps as the clock makes them due.
#include "platform/runtime/Engine.h"
#include "platform/runtime/detail/Clock.h"

#include <functional>

namespace platform::detail
{
class Lifecycle;
class PhaseTable;
class SceneLoader;
class Scheduler;

class FrameLoop
{
public:
    FrameLoop(const EngineConfig& config, Clock& clock, Lifecycle& lifecycle, Scheduler& scheduler,
              SceneLoader& scenes, const PhaseTable& phases);

    /// One whole frame; a held frame runs only what Engine::SetHeld names.
    void Frame(bool held);
    void SetObserver(std::function<void(Phase)> observer) { m_observer = std::move(observer); }

private:
    /// The frame's unscaled length: the fixed frame time, else the wall time since the last frame.
    Micros FrameLength();
    void Run(Phase first, Phase last);
    void Run(Phase phase);

    const EngineConfig& m_config;
    Clock& m_clock;
    Lifecycle& m_lifecycle;
    Scheduler& m_scheduler;
    SceneLoader& m_scenes;
    const PhaseTable& m_phases;
    std::function<void(Phase)> m_observer;
    double m_lastWall = -1;
};
} // namespace platform::detail
