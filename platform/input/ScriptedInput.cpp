/*
 * Applies scripted presses, holds and releases to the name states owned by InputSystem, and plays
 * timed scripts through those same calls. Run merges a script's steps into one time-sorted
 * schedule, and Tick walks it with m_next, the index of the first step not yet done.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/input/InputSystem.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"

#include <algorithm>

namespace platform
{
void ScriptedInput::Press(std::string_view name, float value)
{
    auto& s = m_owner.Name(name);
    if (s.releaseAfterFrame || (!s.script.held && s.scriptHeldAtFreeze))
    {
        // The last press has not shown its release yet: this one follows a frame later.
        ++s.queuedPresses;
        // Queued presses share one value, so the latest one applies to them all.
        s.queuedValue = value;
        return;
    }
    // Only a Hold gets here, and a press must not cut it short.
    if (s.script.held) return; // held already
    s.script.Set(true);
    s.scriptValue = value;
    s.releaseAfterFrame = true;
}

void ScriptedInput::Hold(std::string_view name, float value)
{
    auto& s = m_owner.Name(name);
    s.script.Set(value != 0);
    s.scriptValue = value;
    // A press still in progress becomes a hold that lasts until Release.
    s.releaseAfterFrame = false;
}

void ScriptedInput::Release(std::string_view name)
{
    auto& s = m_owner.Name(name);
    s.script.Set(false);
    s.scriptValue = 0;
    s.releaseAfterFrame = false;
    // Presses still waiting are dropped too.
    s.queuedPresses = 0;
}

bool ScriptedInput::Click(std::string_view path)
{
    if (!m_click)
    {
        Log::Error("Input script: cannot click '" + std::string(path) + "': no UI handles clicks");
        return false;
    }
    if (m_click(path)) return true;
    Log::Warning("Input script: nothing clickable at '" + std::string(path) + "'");
    return false;
}

void ScriptedInput::Run(const InputScript& script)
{
    // Drops finished steps; those still pending from earlier scripts stay and mix with the new
    // ones.
    m_schedule.erase(m_schedule.begin(), m_schedule.begin() + static_cast<std::ptrdiff_t>(m_next));
    m_next = 0;
    const double start = Time::RealtimeSinceStartup();
    for (const auto& step : script.Steps()) m_schedule.push_back({start + step.at, step});
    // Stable, so steps due at the same time keep their script order.
    std::stable_sort(m_schedule.begin(), m_schedule.end(), [](const Due& a, const Due& b) { return a.time < b.time; });
}

void ScriptedInput::Tick(double now)
{
    // Real time adds up frame lengths in floating point; a step due "at 1.5" must not slip a frame.
    constexpr double kSlack = 1e-6;
    while (m_next < m_schedule.size() && m_schedule[m_next].time <= now + kSlack)
    {
        // Copy: a click handler may start another script, which reorders the schedule.
        const InputScriptStep step = m_schedule[m_next++].step;
        // m_next has already moved on, so a Run called from inside this step erases it instead of
        // repeating it.
        Apply(step);
    }
}

void ScriptedInput::Apply(const InputScriptStep& step)
{
    using A = InputScriptStep::Action;
    switch (step.action)
    {
    case A::Press:
        Press(step.target, step.value);
        break;
    case A::Hold:
        Hold(step.target, step.value);
        break;
    case A::Release:
        Release(step.target);
        break;
    case A::Click:
        Click(step.target);
        break;
    case A::Focus:
        // Any target other than "on" removes focus.
        Application::SetFocused(step.target == "on");
        break;
    case A::Quit:
        Log::Info("Input script: quit");
        Engine::Get().RequestQuit();
        break;
    }
}
} // namespace platform
