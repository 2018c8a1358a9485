#pragma once
// The table of virtual input names: which keys, buttons and axes feed each, and how axes smooth.
#include "platform/input/KeyCode.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{
/// One virtual name ("Jump", "Horizontal", ...) and the device inputs that feed it.
struct InputBinding
{
    enum class Kind : uint8_t
    {
        Button,
        Axis
    };

    std::string name;
    Kind kind = Kind::Button;
    /// Action shown in the controls help; bindings sharing a label share a line. Empty: not shown.
    std::string label;

    /// Button: the keys that hold it. Axis: the keys that push it to +1.
    std::vector<KeyCode> positive;
    /// Axis: the keys that push it to -1.
    std::vector<KeyCode> negative;
    /// Button: the gamepad buttons that hold it. Axis: the buttons that push it to +1.
    std::vector<GamepadButton> gamepadPositive;
    /// Axis: the gamepad buttons that push it to -1.
    std::vector<GamepadButton> gamepadNegative;
    /// Axis: a stick or trigger read as the value. Button: held past half travel.
    std::optional<GamepadAxis> gamepadAxis;
    /// Axis: the mouse motion read as the value (delta x sensitivity, not smoothed).
    std::optional<MouseAxis> mouseAxis;
    bool invert = false;

    /// Axis smoothing of key input toward its target. [Units: 1/s] [Limit: > 0]
    float sensitivity = 3;
    /// Axis return speed to 0 once keys are let go. [Units: 1/s] [Limit: > 0]
    float gravity = 3;
    /// Pressing the opposite direction jumps through 0 at once.
    bool snap = true;
    /// Stick travel ignored around the centre. [Limit: 0..1)
    float deadZone = 0.19f;
    /// Axis value per pixel of mouse motion. [Units: 1/px]
    float mouseSensitivity = 0.1f;
};

/// One line of the in-game controls help.
struct InputHelpLine
{
    std::string action;
    /// Keys and mouse, e.g. "W, A, S, D, Up, Down, Left, Right".
    std::string keyboard;
    /// Gamepad, e.g. "Left Stick".
    std::string gamepad;
};

/// The settings file (input.json in the data folder) changes the defaults:
///   { "bindings": {
///       "Jump":       { "keys": ["Space", "J"], "gamepad": ["A"] },
///       "Horizontal": { "positive": ["D"], "negative": ["A"], "gamepadAxis": "LeftX", "invert": false },
///       "Taunt":      { "kind": "button", "label": "Taunt", "keys": ["T"] } } }
/// Fields: kind ("button" | "axis", needed for new names), label, keys / positive, negative,
/// gamepad / gamepadPositive, gamepadNegative, gamepadAxis (LeftX, LeftY, RightX, RightY,
/// LeftTrigger, RightTrigger or null), mouseAxis (X, Y, ScrollWheel or null), invert, snap,
/// sensitivity, gravity, deadZone, mouseSensitivity. Names of keys and buttons are KeyName()'s
/// and GamepadButtonName()'s.
class InputBindings
{
public:
    /// The game's default controls.
    static InputBindings Defaults();

    const std::vector<InputBinding>& All() const { return m_bindings; }
    const InputBinding* Find(std::string_view name) const;
    /// Adds a binding or replaces the one with the same name.
    void Set(InputBinding binding);

    /// Applies a settings document over this table: named entries change only the fields they
    /// give, new names need "kind". Problems are logged (naming `source`) and the faulty field or
    /// entry is skipped; false when the document could not be read at all.
    bool ApplyJson(std::string_view text, std::string_view source);
    /// ApplyJson on a file; a missing file is not an error. [Limit: file <= 256 KiB]
    bool ApplyFile(const std::string& path);

    /// The settings document that turns `base` into this table: an entry for each binding that
    /// differs, with the fields that differ (every field for a name `base` lacks).
    std::string ToJson(const InputBindings& base) const;
    /// Writes ToJson(base) to `path` (through a temporary file, so a crash never leaves half a
    /// file); false, with a logged reason, when it cannot be written.
    bool SaveFile(const std::string& path, const InputBindings& base) const;

    /// Controls help, one line per label, in table order.
    std::vector<InputHelpLine> Help() const;
    /// The same as text: "Move: W, A, S, D ... | Left Stick", one line each.
    std::string HelpText() const;

private:
    std::vector<InputBinding> m_bindings;
};
} // namespace platform
