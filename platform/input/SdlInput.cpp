/*
 * Turns SDL events into the engine's InputEvents and hands them to Feed, and opens and closes the
 * gamepads SDL reports. HandleSdlEvent takes one event at a time, converting key codes to engine
 * codes, positions to screen pixels with a bottom-left origin, and stick values to floats. It
 * returns true when the event was input and is done with, and false when the window layer should
 * still look at it. Open pads sit in one map shared with StopSdlGamepads and not locked, so make
 * these calls from one thread.
 */
#include "platform/input/SdlInput.h"

#include "platform/input/Input.h"
#include "platform/runtime/Application.h"

#include <SDL.h>

#include <algorithm>
#include <map>

namespace platform::Input
{
namespace
{
// HandleSdlEvent casts SDL's button and axis numbers straight to the engine enums. Matching the
// last enumerator of each catches an entry added or removed before it.
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT == static_cast<int>(GamepadButton::DPadRight));
static_assert(SDL_CONTROLLER_AXIS_TRIGGERRIGHT == static_cast<int>(GamepadAxis::RightTrigger));

// Scancodes name physical key positions, not the letters of the active layout, so W stays in the
// same place on every keyboard. The range checks rely on both enums listing these keys
// consecutively.
KeyCode FromScancode(SDL_Scancode sc)
{
    using K = KeyCode;
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<K>(static_cast<int>(K::A) + (sc - SDL_SCANCODE_A));
    // SDL numbers 0 after 9 while KeyCode puts Alpha0 first, so only 1 to 9 map by offset:
    // SDL_SCANCODE_3 is Alpha1 + 2, Alpha3. Zero is handled in the switch, and the keypad digits
    // work the same way.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<K>(static_cast<int>(K::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return static_cast<K>(static_cast<int>(K::Keypad1) + (sc - SDL_SCANCODE_KP_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<K>(static_cast<int>(K::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc)
    {
    case SDL_SCANCODE_0: return K::Alpha0;
    case SDL_SCANCODE_KP_0: return K::Keypad0;
    case SDL_SCANCODE_KP_PLUS: return K::KeypadPlus;
    case SDL_SCANCODE_KP_MINUS: return K::KeypadMinus;
    case SDL_SCANCODE_KP_ENTER: return K::KeypadEnter;
    case SDL_SCANCODE_UP: return K::UpArrow;
    case SDL_SCANCODE_DOWN: return K::DownArrow;
    case SDL_SCANCODE_LEFT: return K::LeftArrow;
    case SDL_SCANCODE_RIGHT: return K::RightArrow;
    case SDL_SCANCODE_SPACE: return K::Space;
    case SDL_SCANCODE_RETURN: return K::Return;
    case SDL_SCANCODE_ESCAPE: return K::Escape;
    case SDL_SCANCODE_TAB: return K::Tab;
    case SDL_SCANCODE_BACKSPACE: return K::Backspace;
    case SDL_SCANCODE_INSERT: return K::Insert;
    case SDL_SCANCODE_DELETE: return K::Delete;
    case SDL_SCANCODE_HOME: return K::Home;
    case SDL_SCANCODE_END: return K::End;
    case SDL_SCANCODE_PAGEUP: return K::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return K::PageDown;
    case SDL_SCANCODE_LSHIFT: return K::LeftShift;
    case SDL_SCANCODE_RSHIFT: return K::RightShift;
    case SDL_SCANCODE_LCTRL: return K::LeftControl;
    case SDL_SCANCODE_RCTRL: return K::RightControl;
    case SDL_SCANCODE_LALT: return K::LeftAlt;
    case SDL_SCANCODE_RALT: return K::RightAlt;
    case SDL_SCANCODE_MINUS: return K::Minus;
    case SDL_SCANCODE_EQUALS: return K::Equals;
    case SDL_SCANCODE_LEFTBRACKET: return K::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return K::RightBracket;
    case SDL_SCANCODE_SEMICOLON: return K::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return K::Quote;
    case SDL_SCANCODE_COMMA: return K::Comma;
    case SDL_SCANCODE_PERIOD: return K::Period;
    case SDL_SCANCODE_SLASH: return K::Slash;
    case SDL_SCANCODE_BACKSLASH: return K::Backslash;
    case SDL_SCANCODE_GRAVE: return K::BackQuote;
    default: return K::None;
    }
}

KeyCode FromMouseButton(Uint8 button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT: return KeyCode::Mouse0;
    case SDL_BUTTON_RIGHT: return KeyCode::Mouse1;
    case SDL_BUTTON_MIDDLE: return KeyCode::Mouse2;
    case SDL_BUTTON_X1: return KeyCode::Mouse3;
    case SDL_BUTTON_X2: return KeyCode::Mouse4;
    default: return KeyCode::None;
    }
}

/// Window points to engine screen pixels (the screen may be an emulated phone's), +Y up.
Vector2 ScreenScale(Uint32 windowId)
{
    int w = 0, h = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
    // An unknown window or an empty size falls back to a scale of 1, which also avoids dividing by
    // zero. Otherwise a window 1280 points wide showing a 2560 pixel screen gives 2.
    if (w <= 0 || h <= 0) return {1, 1};
    return {static_cast<float>(Screen::Width()) / w, static_cast<float>(Screen::Height()) / h};
}

Vector2 ToScreen(float x, float y, Vector2 scale)
{
    // SDL counts y down from the top: with a screen height of 1080 and a scale of 1, y 100 becomes
    // 980.
    return {x * scale.x, static_cast<float>(Screen::Height()) - y * scale.y};
}

float AxisValue(Uint8 axis, Sint16 raw)
{
    // The raw range is uneven: -32768 / 32767 falls just below -1 and is clamped, while 32767
    // gives exactly 1.
    const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    // SDL's stick Y grows downward; ours grows pushed forward.
    return axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY ? -v : v;
}

// Pads opened by HandleSdlEvent, keyed by joystick instance id. Each entry owns one open handle,
// which must be closed when the entry goes.
std::map<SDL_JoystickID, SDL_GameController*>& Controllers()
{
    static std::map<SDL_JoystickID, SDL_GameController*> open;
    return open;
}
} // namespace

bool StartSdlGamepads(std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) return true;
    error = SDL_GetError();
    return false;
}

void StopSdlGamepads()
{
    // Handles are closed while the subsystem is still running, and the map is cleared so that no
    // closed pointer remains for a later start.
    for (auto& [id, pad] : Controllers()) SDL_GameControllerClose(pad);
    Controllers().clear();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool HandleSdlEvent(const SDL_Event& e)
{
    using T = InputEvent::Type;
    switch (e.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat sends further key-downs while a key is held; they are consumed here without
        // being fed.
        if (e.key.repeat) return true;
        Feed(InputEvent::Key(FromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN));
        return true;
    case SDL_MOUSEMOTION:
    {
        const Vector2 s = ScreenScale(e.motion.windowID);
        // The delta is scaled and its y negated, but it skips ToScreen, which would add the screen
        // height to it.
        InputEvent m = InputEvent::MouseMove(
            ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), s),
            {e.motion.xrel * s.x, -e.motion.yrel * s.y});
        // SDL also synthesizes mouse events from touches; the mark lets the receiver tell them
        // from a real mouse.
        if (e.motion.which == SDL_TOUCH_MOUSEID) m.device = InputEvent::kFromTouch;
        Feed(m);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const Vector2 s = ScreenScale(e.button.windowID);
        const int64_t device = e.button.which == SDL_TOUCH_MOUSEID ? InputEvent::kFromTouch : 0;
        // The position is fed before the button, so the press or release applies at the place
        // where it happened.
        InputEvent m = InputEvent::MouseMove(
            ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), s), {});
        m.device = device;
        Feed(m);
        InputEvent k = InputEvent::Key(FromMouseButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
        k.device = device;
        Feed(k);
        return true;
    }
    case SDL_MOUSEWHEEL:
    {
        InputEvent w;
        w.type = T::MouseWheel;
        // With flipped scrolling SDL reports the opposite sign; multiplying by -1 restores the
        // usual direction.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        w.delta = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
        Feed(w);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
    {
        // For an added device, which is a device index; the other controller events carry the
        // instance id, so that id is looked up and used as the key.
        SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
        if (!pad) return true;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        // SDL counts opens of the same pad, so this close gives back only the extra one and the
        // stored handle stays open.
        if (!Controllers().emplace(id, pad).second) SDL_GameControllerClose(pad); // reported twice
        InputEvent a;
        a.type = T::GamepadAdded;
        a.device = id;
        Feed(a);
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
    {
        if (auto it = Controllers().find(e.cdevice.which); it != Controllers().end())
        {
            SDL_GameControllerClose(it->second);
            Controllers().erase(it);
        }
        // The removal is fed even if the pad was not in the map.
        InputEvent r;
        r.type = T::GamepadRemoved;
        r.device = e.cdevice.which;
        Feed(r);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
        // The receiver's arrays have Count entries, so a number beyond the enum must not be cast
        // and passed on.
        if (e.caxis.axis >= static_cast<Uint8>(GamepadAxis::Count)) return true;
        Feed(InputEvent::GamepadAxisEvent(e.caxis.which, static_cast<GamepadAxis>(e.caxis.axis),
                                          AxisValue(e.caxis.axis, e.caxis.value)));
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button >= static_cast<Uint8>(GamepadButton::Count)) return true;
        Feed(InputEvent::GamepadButtonEvent(e.cbutton.which, static_cast<GamepadButton>(e.cbutton.button),
                                            e.type == SDL_CONTROLLERBUTTONDOWN));
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        // Finger coordinates are fractions of the window.
        const Vector2 p{e.tfinger.x * Screen::Width(), (1.0f - e.tfinger.y) * Screen::Height()};
        const T type = e.type == SDL_FINGERDOWN ? T::TouchDown : e.type == SDL_FINGERUP ? T::TouchUp : T::TouchMove;
        // The y fraction is measured from the top: 0.25 on a screen 1000 pixels high gives 750.
        Feed(InputEvent::Touch(type, e.tfinger.fingerId, p));
        return true;
    }
    case SDL_WINDOWEVENT:
        // Only losing focus becomes an input event; other window events go back to the caller
        // untouched.
        if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
        {
            InputEvent f;
            f.type = T::FocusLost;
            Feed(f);
        }
        return false; // the window layer wants focus changes too
    default:
        return false;
    }
}
} // namespace platform::Input
