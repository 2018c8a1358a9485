#pragma once
// Helpers for UI tests: a headless world with a screen of a given size and a pointer to drive.
#include "support/World.h"

#include "platform/input/Input.h"
#include "platform/runtime/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace platform::test
{
/// A World whose screen is `width` x `height`, restored to 1280 x 720 afterwards.
class UiWorld : public World
{
public:
    explicit UiWorld(int width = 1280, int height = 720) { Screen::SetSize(width, height); }
    ~UiWorld() { Screen::SetSize(1280, 720); }

    // --- Pointer, fed like the window layer does ---
    void MouseTo(Vector2 p)
    {
        Input::Feed(InputEvent::MouseMove(p, p - m_mouse));
        m_mouse = p;
    }
    void MouseButton(bool down) { Input::Feed(InputEvent::Key(KeyCode::Mouse0, down)); }
    /// Moves, presses, runs a frame, releases, runs a frame.
    void ClickMouse(Vector2 p)
    {
        MouseTo(p);
        MouseButton(true);
        RunFrames(1);
        MouseButton(false);
        RunFrames(1);
    }
    void TouchDown(int finger, Vector2 p)
    {
        Input::Feed(InputEvent::Touch(InputEvent::Type::TouchDown, finger, p));
    }
    void TouchMove(int finger, Vector2 p)
    {
        Input::Feed(InputEvent::Touch(InputEvent::Type::TouchMove, finger, p));
    }
    void TouchUp(int finger, Vector2 p)
    {
        Input::Feed(InputEvent::Touch(InputEvent::Type::TouchUp, finger, p));
    }
    void Tap(int finger, Vector2 p)
    {
        TouchDown(finger, p);
        RunFrames(1);
        TouchUp(finger, p);
        RunFrames(1);
    }

private:
    Vector2 m_mouse{0};
};

/// Centre of an element on the screen.
inline Vector2 CentreOf(RectTransform& rt)
{
    const Rect r = rt.GetWorldRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}
} // namespace platform::test
