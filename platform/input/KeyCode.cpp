/*
 * Translates key, gamepad button, gamepad axis and mouse axis codes to their settings names and
 * back, and gives the key and gamepad codes a label for people to read. The tables are indexed by
 * the enum's numeric value, so going from code to text is one array read, while going from name to
 * code scans the table and casts the index it finds back to the enum. The tables are constant, so
 * there is no state and no call order to respect.
 */
#include "platform/input/KeyCode.h"

#include <array>

namespace platform
{
namespace
{
// The name is what lookups match, so it must be unique within its table: the scan stops at the
// first hit. Labels may repeat.
struct Entry
{
    std::string_view name;
    std::string_view label;
};

// In enum order; the static_asserts below keep the tables and the enums in step.
constexpr Entry kKeys[] = {
    {"", ""},
    {"A", "A"}, {"B", "B"}, {"C", "C"}, {"D", "D"}, {"E", "E"}, {"F", "F"}, {"G", "G"}, {"H", "H"},
    {"I", "I"}, {"J", "J"}, {"K", "K"}, {"L", "L"}, {"M", "M"}, {"N", "N"}, {"O", "O"}, {"P", "P"},
    {"Q", "Q"}, {"R", "R"}, {"S", "S"}, {"T", "T"}, {"U", "U"}, {"V", "V"}, {"W", "W"}, {"X", "X"},
    {"Y", "Y"}, {"Z", "Z"},
    {"Alpha0", "0"}, {"Alpha1", "1"}, {"Alpha2", "2"}, {"Alpha3", "3"}, {"Alpha4", "4"},
    {"Alpha5", "5"}, {"Alpha6", "6"}, {"Alpha7", "7"}, {"Alpha8", "8"}, {"Alpha9", "9"},
    {"Keypad0", "Num 0"}, {"Keypad1", "Num 1"}, {"Keypad2", "Num 2"}, {"Keypad3", "Num 3"},
    {"Keypad4", "Num 4"}, {"Keypad5", "Num 5"}, {"Keypad6", "Num 6"}, {"Keypad7", "Num 7"},
    {"Keypad8", "Num 8"}, {"Keypad9", "Num 9"},
    {"KeypadPlus", "Num +"}, {"KeypadMinus", "Num -"}, {"KeypadEnter", "Num Enter"},
    {"F1", "F1"}, {"F2", "F2"}, {"F3", "F3"}, {"F4", "F4"}, {"F5", "F5"}, {"F6", "F6"},
    {"F7", "F7"}, {"F8", "F8"}, {"F9", "F9"}, {"F10", "F10"}, {"F11", "F11"}, {"F12", "F12"},
    {"UpArrow", "Up"}, {"DownArrow", "Down"}, {"LeftArrow", "Left"}, {"RightArrow", "Right"},
    {"Space", "Space"}, {"Return", "Enter"}, {"Escape", "Esc"}, {"Tab", "Tab"},
    {"Backspace", "Backspace"}, {"Insert", "Insert"}, {"Delete", "Delete"}, {"Home", "Home"},
    {"End", "End"}, {"PageUp", "Page Up"}, {"PageDown", "Page Down"},
    {"LeftShift", "Left Shift"}, {"RightShift", "Right Shift"}, {"LeftControl", "Left Ctrl"},
    {"RightControl", "Right Ctrl"}, {"LeftAlt", "Left Alt"}, {"RightAlt", "Right Alt"},
    {"Minus", "-"}, {"Equals", "="}, {"LeftBracket", "["}, {"RightBracket", "]"},
    {"Semicolon", ";"}, {"Quote", "'"}, {"Comma", ","}, {"Period", "."}, {"Slash", "/"},
    {"Backslash", "\\"}, {"BackQuote", "`"},
    {"Mouse0", "Left Click"}, {"Mouse1", "Right Click"}, {"Mouse2", "Middle Click"},
    {"Mouse3", "Mouse 4"}, {"Mouse4", "Mouse 5"},
};
// This compares counts only. A new key needs its row at the same position as its enumerator, or
// the rows after it describe the wrong keys.
static_assert(std::size(kKeys) == static_cast<size_t>(KeyCode::Count));

constexpr Entry kButtons[] = {
    {"A", "A"},
    {"B", "B"},
    {"X", "X"},
    {"Y", "Y"},
    {"Back", "Back"},
    {"Guide", "Guide"},
    {"Start", "Start"},
    {"LeftStick", "Left Stick Click"},
    {"RightStick", "Right Stick Click"},
    {"LeftShoulder", "LB"},
    {"RightShoulder", "RB"},
    {"DPadUp", "D-Pad Up"},
    {"DPadDown", "D-Pad Down"},
    {"DPadLeft", "D-Pad Left"},
    {"DPadRight", "D-Pad Right"},
};
static_assert(std::size(kButtons) == static_cast<size_t>(GamepadButton::Count));

// Both axes of a stick share one label, so a label cannot be turned back into a single axis; only
// the name can.
constexpr Entry kAxes[] = {
    {"LeftX", "Left Stick"},   {"LeftY", "Left Stick"},   {"RightX", "Right Stick"},
    {"RightY", "Right Stick"}, {"LeftTrigger", "LT"},     {"RightTrigger", "RT"},
};
static_assert(std::size(kAxes) == static_cast<size_t>(GamepadAxis::Count));

// MouseAxis has no Count to assert against, so keep this order equal to the enum by hand.
constexpr std::string_view kMouseAxes[] = {"X", "Y", "ScrollWheel"};

// Exact, case-sensitive match. The row index becomes the enum value: "X" in kButtons is row 2,
// which is GamepadButton::X. An unknown name gives nullopt.
template <class E, size_t N>
std::optional<E> FromName(const Entry (&table)[N], std::string_view name, size_t first = 0)
{
    for (size_t i = first; i < N; ++i)
        if (table[i].name == name) return static_cast<E>(i);
    return std::nullopt;
}
} // namespace

// The index is not range-checked, so the key must be below Count. The view points at a string
// literal and stays valid for the whole run.
std::string_view KeyName(KeyCode key) { return kKeys[static_cast<size_t>(key)].name; }
// The search starts at row 1, so no name ever yields KeyCode::None.
std::optional<KeyCode> KeyFromName(std::string_view name) { return FromName<KeyCode>(kKeys, name, 1); }
std::string_view KeyLabel(KeyCode key) { return kKeys[static_cast<size_t>(key)].label; }

std::string_view GamepadButtonName(GamepadButton b) { return kButtons[static_cast<size_t>(b)].name; }
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name)
{
    return FromName<GamepadButton>(kButtons, name);
}
std::string_view GamepadButtonLabel(GamepadButton b) { return kButtons[static_cast<size_t>(b)].label; }

std::string_view GamepadAxisName(GamepadAxis a) { return kAxes[static_cast<size_t>(a)].name; }
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) { return FromName<GamepadAxis>(kAxes, name); }
std::string_view GamepadAxisLabel(GamepadAxis a) { return kAxes[static_cast<size_t>(a)].label; }

std::string_view MouseAxisName(MouseAxis a) { return kMouseAxes[static_cast<size_t>(a)]; }
std::optional<MouseAxis> MouseAxisFromName(std::string_view name)
{
    for (size_t i = 0; i < std::size(kMouseAxes); ++i)
        if (kMouseAxes[i] == name) return static_cast<MouseAxis>(i);
    return std::nullopt;
}
} // namespace platform
