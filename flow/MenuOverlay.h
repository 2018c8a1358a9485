#pragma once
// A full-screen menu over whatever scene runs (controls help, settings): shown and hidden as a
// whole, closed by the back key ("Pause": Escape, the gamepad's Start) and, when it has one, by
// its own toggle name ("Help": F1, the gamepad's Back).
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

#include <string>
#include <string_view>

namespace platform
{
class GameObject;
}

namespace game
{
class MenuOverlay : public platform::Component
{
public:
    // --- Editor values ---
    /// What buttons elsewhere ask for it by ("Controls", "Settings").
    std::string menuName;
    /// The menu's own objects, shown while it is open.
    platform::Ref<platform::GameObject> panel;
    /// Input name that opens and closes it anywhere; empty: opened by buttons only.
    std::string toggleInput;
    /// Runs each time it opens, to show current values.
    platform::Signal<> onShow;

    // --- Operations ---
    bool IsOpen() const;
    void Show();
    void Hide();
    /// The live menu called `name`, or null.
    static MenuOverlay* Find(std::string_view name);
    /// A menu of this kind is open somewhere, so the keys beneath it leave the back key alone.
    static bool AnyOpen();

    void Start() override;
    /// After every Update, so the HUD's keys see the menu as it was when the frame began.
    void LateUpdate() override;

private:
    /// Frame it opened on: the press that opened it does not close it.
    unsigned long long m_openedFrame = 0;
};
} // namespace game
