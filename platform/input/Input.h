#pragma once
// The game's view of input: virtual axes and buttons by name, plus raw devices. Values belong to
// the frame (frozen in the input step), so every physics step of a frame reads the same ones.
#include "platform/input/InputSystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::Input
{
// --- Virtual names ("Horizontal", "Jump", ...); an unknown name reads 0 and is logged once ---
/// Smoothed value in [-1, 1] (mouse axes: the frame's delta x sensitivity).
float GetAxis(std::string_view name);
/// Unsmoothed value: keys give -1, 0 or 1, sticks their position.
float GetAxisRaw(std::string_view name);
/// For one physics step: the steady value (keys, sticks), or the mouse and look-pad motion
/// gathered since the last call when that is larger; each bit of motion is returned once.
float GetAxisForStep(std::string_view name);
bool GetButton(std::string_view name);
/// Pressed this frame.
bool GetButtonDown(std::string_view name);
/// Released this frame.
bool GetButtonUp(std::string_view name);

// --- Devices ---
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
/// 0 left, 1 right, 2 middle.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
/// [Units: px] bottom-left origin, +Y up
Vector2 MousePosition();
/// Wheel steps this frame; +Y away from the user.
Vector2 MouseScrollDelta();
int TouchCount();
/// Precondition: 0 <= index < TouchCount().
Touch GetTouch(int index);
bool GetGamepadButton(GamepadButton button);
bool GetGamepadButtonDown(GamepadButton button);
float GetGamepadAxis(GamepadAxis axis);
int GamepadCount();

// --- Pointer ---
/// Captures the mouse for looking (hidden, relative motion) or frees it for pointing.
void SetCursorLocked(bool locked);
bool CursorLocked();
/// The last input came from a finger rather than keys, mouse or gamepad (true at start).
bool TouchInUse();

// --- On-screen controls (the UI widgets call these) ---
/// A stick's deflection; stays until set again. [Limit: -1..1]
void SetVirtualAxis(std::string_view name, float value);
/// A look pad's motion, added up until the next frame and read once.
void AddVirtualAxisDelta(std::string_view name, float delta);
/// A button held or let go; a tap between two frames still reads as pressed and released.
void SetVirtualButton(std::string_view name, bool down);

// --- Scripted input and the window layer ---
ScriptedInput& Script();
/// Loads and runs an input script file; false with `error` when it cannot be read or parsed.
bool RunScriptFile(const std::string& path, std::string& error);
/// Device events from the window layer (or a test).
void Feed(const InputEvent& e);

// --- Bindings and help ---
const InputBindings& Bindings();
void SetBindings(InputBindings bindings);
/// Controls help for the in-game overlay, from the current bindings.
std::vector<InputHelpLine> Help();
std::string HelpText();
} // namespace platform::Input
