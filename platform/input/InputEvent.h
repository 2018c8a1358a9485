#pragma once
// Device-neutral input events: what the window layer (or a test) feeds the input system.
#include "platform/input/KeyCode.h"
#include "platform/runtime/Math.h"

#include <cstdint>

namespace platform
{
/// One device event. Screen positions are pixels of the engine's screen with the origin at the
/// bottom-left and +Y up.
struct InputEvent
{
    enum class Type : uint8_t
    {
        KeyDown,         ///< key (a mouse button is a key too: Mouse0...)
        KeyUp,           ///< key
        MouseMove,       ///< position, delta
        MouseWheel,      ///< delta: wheel steps, +Y away from the user
        GamepadAdded,    ///< device
        GamepadRemoved,  ///< device
        GamepadButtonDown, ///< device, button
        GamepadButtonUp,   ///< device, button
        GamepadAxisMotion, ///< device, axis, value
        TouchDown,       ///< finger, position
        TouchMove,       ///< finger, position
        TouchUp,         ///< finger, position
        FocusLost        ///< everything held is released
    };

    Type type = Type::KeyDown;
    KeyCode key = KeyCode::None;
    GamepadButton button = GamepadButton::A;
    GamepadAxis axis = GamepadAxis::LeftX;
    /// Gamepad instance or touch finger id; on mouse events kFromTouch when the window system made
    /// the mouse event up from a touch.
    int64_t device = 0;
    static constexpr int64_t kFromTouch = -1;
    /// Gamepad axis value: sticks [-1, 1] (+Y forward), triggers [0, 1].
    float value = 0;
    Vector2 position{0};
    Vector2 delta{0};

    static InputEvent Key(KeyCode k, bool down)
    {
        InputEvent e;
        e.type = down ? Type::KeyDown : Type::KeyUp;
        e.key = k;
        return e;
    }
    static InputEvent MouseMove(Vector2 position, Vector2 delta)
    {
        InputEvent e;
        e.type = Type::MouseMove;
        e.position = position;
        e.delta = delta;
        return e;
    }
    static InputEvent GamepadButtonEvent(int64_t device, GamepadButton b, bool down)
    {
        InputEvent e;
        e.type = down ? Type::GamepadButtonDown : Type::GamepadButtonUp;
        e.device = device;
        e.button = b;
        return e;
    }
    static InputEvent GamepadAxisEvent(int64_t device, GamepadAxis a, float value)
    {
        InputEvent e;
        e.type = Type::GamepadAxisMotion;
        e.device = device;
        e.axis = a;
        e.value = value;
        return e;
    }
    static InputEvent Touch(Type type, int64_t finger, Vector2 position)
    {
        InputEvent e;
        e.type = type;
        e.device = finger;
        e.position = position;
        return e;
    }
};
} // namespace platform
