/*
 * Free functions that forward to the engine's one InputSystem and keep no state of their own. They
 * look the system up on each call, so the engine must exist first. Mouse buttons are turned into
 * key codes on the way, and script files are loaded and matched against the current bindings
 * before they run.
 */
#include "platform/input/Input.h"

#include "platform/runtime/Log.h"

namespace platform::Input
{
namespace
{
InputSystem& S() { return Engine::Get().System<InputSystem>(); }
// Which question a query asks: is it down, did it go down, did it go up. The numbers must agree
// with what InputSystem expects.
constexpr int kHeld = 0, kDown = 1, kUp = 2;

KeyCode MouseKey(int button)
{
    // Needs the five mouse codes to be consecutive from Mouse0: button 2 becomes Mouse0 + 2, while
    // -1 or 5 becomes None.
    return button >= 0 && button < 5 ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button)
                                     : KeyCode::None;
}
} // namespace

float GetAxis(std::string_view name) { return S().Axis(name, false); }
float GetAxisRaw(std::string_view name) { return S().Axis(name, true); }
float GetAxisForStep(std::string_view name) { return S().AxisForStep(name); }
bool GetButton(std::string_view name) { return S().Button(name, kHeld); }
bool GetButtonDown(std::string_view name) { return S().Button(name, kDown); }
bool GetButtonUp(std::string_view name) { return S().Button(name, kUp); }

bool GetKey(KeyCode key) { return S().Key(key, kHeld); }
bool GetKeyDown(KeyCode key) { return S().Key(key, kDown); }
bool GetKeyUp(KeyCode key) { return S().Key(key, kUp); }
bool GetMouseButton(int button) { return S().Key(MouseKey(button), kHeld); }
bool GetMouseButtonDown(int button) { return S().Key(MouseKey(button), kDown); }
bool GetMouseButtonUp(int button) { return S().Key(MouseKey(button), kUp); }
Vector2 MousePosition() { return S().MousePosition(); }
Vector2 MouseScrollDelta() { return S().MouseScrollDelta(); }
int TouchCount() { return static_cast<int>(S().Touches().size()); }
// A negative index becomes a huge size_t, so at() rejects it like one past the end.
Touch GetTouch(int index) { return S().Touches().at(static_cast<size_t>(index)); }
bool GetGamepadButton(GamepadButton button) { return S().GamepadButtonState(button, kHeld); }
bool GetGamepadButtonDown(GamepadButton button) { return S().GamepadButtonState(button, kDown); }
float GetGamepadAxis(GamepadAxis axis) { return S().GamepadAxisValue(axis); }
int GamepadCount() { return S().GamepadCount(); }

void SetCursorLocked(bool locked) { S().SetCursorLocked(locked); }
bool CursorLocked() { return S().CursorLocked(); }
bool TouchInUse() { return S().TouchInUse(); }

void SetVirtualAxis(std::string_view name, float value) { S().SetVirtualAxis(name, value); }
void AddVirtualAxisDelta(std::string_view name, float delta) { S().AddVirtualAxisDelta(name, delta); }
void SetVirtualButton(std::string_view name, bool down) { S().SetVirtualButton(name, down); }

ScriptedInput& Script() { return S().Script(); }
bool RunScriptFile(const std::string& path, std::string& error)
{
    auto script = InputScript::Load(path, error);
    if (!script) return false;
    // Done before Run, against the bindings in force now; a later SetBindings does not repeat it
    // here.
    script->KeepKnownNames(S().Bindings());
    // Warnings do not stop the script: it still runs and the result is true.
    for (const std::string& warning : script->Warnings()) Diagnostics::Warning("input script " + path + ": " + warning);
    S().Script().Run(*script);
    return true;
}
void Feed(const InputEvent& e) { S().Feed(e); }

const InputBindings& Bindings() { return S().Bindings(); }
void SetBindings(InputBindings bindings) { S().SetBindings(std::move(bindings)); }
std::vector<InputHelpLine> Help() { return S().Bindings().Help(); }
std::string HelpText() { return S().Bindings().HelpText(); }
} // namespace platform::Input
