#pragma once
// Device codes: keyboard keys and mouse buttons, gamepad buttons and axes, mouse axes.
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform
{
/// A keyboard key or a mouse button (Mouse0 left, Mouse1 right, Mouse2 middle).
enum class KeyCode : uint16_t
{
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPlus, KeypadMinus, KeypadEnter,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Return, Escape, Tab, Backspace, Insert, Delete, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash, Backslash, BackQuote,
    Mouse0, Mouse1, Mouse2, Mouse3, Mouse4,
    Count
};

/// Buttons of a standard gamepad (face buttons named by position: A bottom, B right, X left, Y top).
enum class GamepadButton : uint8_t
{
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};

/// Analog gamepad inputs: sticks in [-1, 1] with +X right and +Y pushed forward, triggers in [0, 1].
enum class GamepadAxis : uint8_t
{
    LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger,
    Count
};

/// Mouse motion read as an axis: the frame's pointer delta (pixels, +Y up) or wheel steps.
enum class MouseAxis : uint8_t
{
    X, Y, ScrollWheel
};

// --- Names, as written in the input settings file ---
/// "Space", "W", "Alpha1", "LeftShift", "Mouse0", ...; empty for None.
std::string_view KeyName(KeyCode key);
std::optional<KeyCode> KeyFromName(std::string_view name);
std::string_view GamepadButtonName(GamepadButton button);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::string_view GamepadAxisName(GamepadAxis axis);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);
std::string_view MouseAxisName(MouseAxis axis);
std::optional<MouseAxis> MouseAxisFromName(std::string_view name);

/// Label for the controls help: "1" for Alpha1, "Left Shift", "Left Click", "Up" for UpArrow.
std::string_view KeyLabel(KeyCode key);
std::string_view GamepadButtonLabel(GamepadButton button);
std::string_view GamepadAxisLabel(GamepadAxis axis);
} // namespace platform
