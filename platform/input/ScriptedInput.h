#pragma once
// Drives the virtual names from code (tests, the autoplay bot) or from an input script.
#include "platform/input/InputScript.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{
class InputSystem;

/// Scripted presses and axes feed the same names as the devices. A change made between frames
/// shows in the next frame's input state.
class ScriptedInput
{
public:
    /// Clicks a UI element by object path; false when there is none to click.
    using ClickHandler = std::function<bool(std::string_view path)>;

    explicit ScriptedInput(InputSystem& owner) : m_owner(owner) {}

    // --- Immediate ---
    /// Down for one frame, up the next; presses in a row are spread one frame apart.
    void Press(std::string_view name, float value = 1);
    /// Down, or the axis at `value`, until Release.
    void Hold(std::string_view name, float value = 1);
    void SetAxis(std::string_view name, float value) { Hold(name, value); }
    void Release(std::string_view name);
    /// Hands the path to the UI's click handler; logs when none is registered or nothing matched.
    bool Click(std::string_view path);

    // --- Timed ---
    /// Schedules the script's steps from now (real time, so it runs at time scale 0 too).
    void Run(const InputScript& script);
    /// Steps scheduled and not yet done.
    size_t Pending() const { return m_schedule.size() - m_next; }

    /// The UI registers this; one handler at a time.
    void SetClickHandler(ClickHandler handler) { m_click = std::move(handler); }

    // --- Called by the input system each frame ---
    /// Runs the steps due at real time `now`.
    void Tick(double now);

private:
    struct Due
    {
        double time;
        InputScriptStep step;
    };
    void Apply(const InputScriptStep& step);

    InputSystem& m_owner;
    std::vector<Due> m_schedule;
    size_t m_next = 0;
    ClickHandler m_click;
};
} // namespace platform
