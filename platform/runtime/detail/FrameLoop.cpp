/*
 * Runs a frame as a fixed sequence of phases, with the clock deciding how many physics steps fit
 * in it. Frame picks ranges of phases, and the range form of Run walks each in enum order, so
 * these calls depend on the order in which Phase declares its values. The single form hands a
 * phase to the lifecycle, the scheduler or the scene loader, or else to the system that owns it in
 * the phase table.
 */
#include "platform/runtime/detail/FrameLoop.h"

#include "platform/runtime/detail/Lifecycle.h"
#include "platform/runtime/detail/PhaseTable.h"
#include "platform/runtime/detail/SceneLoader.h"
#include "platform/runtime/detail/Scheduler.h"

#include <chrono>

namespace platform::detail
{
FrameLoop::FrameLoop(const EngineConfig& config, Clock& clock, Lifecycle& lifecycle, Scheduler& scheduler,
                     SceneLoader& scenes, const PhaseTable& phases)
    : m_config(config), m_clock(clock), m_lifecycle(lifecycle), m_scheduler(scheduler), m_scenes(scenes),
      m_phases(phases)
{
}

Micros FrameLoop::FrameLength()
{
    if (m_config.fixedFrameTime > 0) return ToMicros(m_config.fixedFrameTime);
    using namespace std::chrono;
    const double now = duration<double>(steady_clock::now().time_since_epoch()).count();
    // The first measured frame has nothing to measure from (m_lastWall starts at -1) and gets
    // length 0.
    const Micros length = m_lastWall < 0 ? 0 : ToMicros(now - m_lastWall);
    m_lastWall = now;
    return length;
}

void FrameLoop::Frame(bool held)
{
    m_clock.NextFrame();
    Run(Phase::WindowEvents, Phase::Input);
    const Micros unscaled = FrameLength();
    if (held)
    {
        // Hold leaves the accumulator alone, so physics time already owed is kept for the next
        // running frame.
        m_clock.Hold(unscaled);
        Run(Phase::UIEvents);
        Run(Phase::Cursor, Phase::Particles);
        if (!m_config.headless) Run(Phase::UILayout, Phase::Render);
        Run(Phase::Persistence, Phase::RenderUpkeep);
        return;
    }
    m_clock.Advance(unscaled);

    // May run no step or several: with 20 ms steps, 50 ms accumulated gives two and leaves 10 ms
    // over.
    while (m_clock.BeginFixedStep())
    {
        Run(Phase::FixedUpdate, Phase::CameraRig);
        m_clock.EndFixedStep();
    }
    Run(Phase::UIEvents, Phase::Particles);
    if (!m_config.headless) Run(Phase::UILayout, Phase::Render);
    Run(Phase::Destruction, Phase::RenderUpkeep);
}

void FrameLoop::Run(Phase first, Phase last)
{
    for (auto p = static_cast<size_t>(first); p <= static_cast<size_t>(last); ++p) Run(static_cast<Phase>(p));
}

void FrameLoop::Run(Phase phase)
{
    switch (phase)
    {
    case Phase::FixedUpdate:
        m_lifecycle.RunPendingStarts();
        m_lifecycle.ForEachBehaviour(0, &Component::FixedUpdate);
        break;
    case Phase::Update:
        m_lifecycle.RunPendingStarts();
        m_lifecycle.ForEachBehaviour(1, &Component::Update);
        break;
    case Phase::Routines: m_scheduler.ResumeRoutines(); break;
    case Phase::LateUpdate: m_lifecycle.ForEachBehaviour(2, &Component::LateUpdate); break;
    case Phase::Tasks: m_scheduler.ResumeTasks(); break;
    case Phase::Destruction: m_lifecycle.FlushDestroyQueue(); break;
    case Phase::SceneLoads:
        m_scenes.FinishLoads(m_clock.frameCount);
        m_lifecycle.CompactBehaviours();
        break;
    default:
        // A phase without an owner does nothing, yet the observer still hears of it.
        if (EngineSystem* s = m_phases.Owner(phase)) s->Run(phase);
        break;
    }
    if (m_observer) m_observer(phase);
}
} // namespace platform::detail
