#pragma once
// Device state and the virtual names, frozen once per frame. Read it through platform::Input.
#include "platform/input/InputBindings.h"
#include "platform/input/InputEvent.h"
#include "platform/input/ScriptedInput.h"
#include "platform/runtime/Engine.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{
enum class TouchPhase : uint8_t
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled
};

/// A finger on the screen in this frame.
struct Touch
{
    /// Small id, stable while the finger is down (the lowest free number when it lands).
    int fingerId = 0;
    /// [Units: px] bottom-left origin
    Vector2 position{0};
    /// Motion since the last frame. [Units: px]
    Vector2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

class InputSystem final : public EngineSystem
{
public:
    /// Input freezes first in the frame's input step; the window's event pump feeds it before.

    /// Loads the bindings: the defaults, then the settings file in the data folder, if any.
    InputSystem();
    std::span<const Phase> Phases() const override;
    void Run(Phase phase) override;
    void OnInput();

    // --- Feeding ---
    void Feed(const InputEvent& e);
    void SetVirtualAxis(std::string_view name, float value);
    void AddVirtualAxisDelta(std::string_view name, float delta);
    void SetVirtualButton(std::string_view name, bool down);
    ScriptedInput& Script() { return m_script; }

    // --- Bindings ---
    const InputBindings& Bindings() const { return m_bindings; }
    void SetBindings(InputBindings bindings);
    /// "<data folder>/input.json".
    static std::string SettingsPath();

    // --- Pointer ---
    /// Captures the mouse (relative motion, hidden pointer) or frees it. Mouse motion feeds the
    /// look axes only while captured, so pointing at the screen never turns the view; the UI
    /// ignores the captured mouse.
    void SetCursorLocked(bool locked);
    bool CursorLocked() const { return m_cursorLocked; }
    /// A finger touched the screen more recently than a key, mouse button, mouse move or gamepad
    /// was used. True until any of them is.
    bool TouchInUse() const { return m_touchInUse; }

    // --- The frame's state ---
    float Axis(std::string_view name, bool raw);
    /// For one physics step: the axis's steady part (keys, sticks, held values) or, when larger,
    /// the motion (mouse, look pad) gathered since the last step took it. Motion is taken once,
    /// however frames and steps line up.
    float AxisForStep(std::string_view name);
    /// which: 0 held, 1 pressed this frame, 2 released this frame.
    bool Button(std::string_view name, int which);
    bool Key(KeyCode key, int which) const;
    bool GamepadButtonState(GamepadButton b, int which) const;
    float GamepadAxisValue(GamepadAxis a) const { return m_padAxes[static_cast<size_t>(a)]; }
    int GamepadCount() const { return static_cast<int>(m_pads.size()); }
    Vector2 MousePosition() const { return m_mousePosition; }
    Vector2 MouseScrollDelta() const { return m_wheel; }
    const std::vector<Touch>& Touches() const { return m_touches; }

private:
    friend class ScriptedInput;

    /// A held state plus the edges seen since the last freeze.
    struct Source
    {
        bool held = false, pressed = false, released = false;
        void Set(bool down);
    };
    struct FrameButton
    {
        bool held = false, down = false, up = false;
    };
    struct Gamepad
    {
        std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};
        std::array<Source, static_cast<size_t>(GamepadButton::Count)> buttons{};
    };
    struct Finger
    {
        int id = 0;
        Vector2 position{0}, framePosition{0};
        bool began = true, ended = false, canceled = false;
    };
    struct NameState
    {
        Source virtualButton;
        float virtualAxis = 0, virtualDelta = 0;
        // Scripted: value 0 is up; a press lets go after the frame that showed it.
        Source script;
        float scriptValue = 0;
        bool releaseAfterFrame = false;
        bool scriptHeldAtFreeze = false;
        int queuedPresses = 0;
        float queuedValue = 1;
        // This frame.
        FrameButton button;
        float raw = 0, smooth = 0, keySmooth = 0;
        /// smooth without this frame's motion; motion not yet taken by a physics step.
        float steady = 0, unspentMotion = 0;
    };

    NameState& Name(std::string_view name);
    NameState* Known(std::string_view name);
    void FreezeName(const std::string& name, NameState& s, float dt);
    void ReleaseEverything();

    InputBindings m_bindings;
    ScriptedInput m_script{*this};

    std::array<Source, static_cast<size_t>(KeyCode::Count)> m_keys{};
    std::array<FrameButton, static_cast<size_t>(KeyCode::Count)> m_keyFrame{};
    std::map<int64_t, Gamepad> m_pads;
    std::array<FrameButton, static_cast<size_t>(GamepadButton::Count)> m_padButtons{};
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> m_padAxes{};
    Vector2 m_mousePosition{0}, m_pendingMouseDelta{0}, m_mouseDelta{0}, m_pendingWheel{0}, m_wheel{0};
    std::map<int64_t, Finger> m_fingers;
    std::vector<Touch> m_touches;

    std::map<std::string, NameState, std::less<>> m_names;
    std::set<std::string, std::less<>> m_reportedUnknown;
    bool m_cursorLocked = false;
    bool m_touchInUse = true;
};
} // namespace platform
