/*
 * Opening and closing switch the panel object, whose active state is the only record of being
 * open. LateUpdate turns key presses into Show and Hide, while other code can reach a menu through
 * Find.
 */
#include "flow/MenuOverlay.h"

#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"

namespace game
{
using namespace platform;

bool MenuOverlay::IsOpen() const { return panel && panel->ActiveSelf(); }

void MenuOverlay::Show()
{
    // An open menu returns here, so onShow does not run again and the opening frame stays as it
    // was.
    if (!panel || IsOpen()) return;
    panel->SetActive(true);
    m_openedFrame = Time::FrameCount();
    onShow.Invoke();
}

void MenuOverlay::Hide()
{
    if (panel) panel->SetActive(false);
}

MenuOverlay* MenuOverlay::Find(std::string_view name)
{
    for (MenuOverlay* m : FindObjectsOfType<MenuOverlay>())
        if (m->menuName == name) return m;
    return nullptr;
}

bool MenuOverlay::AnyOpen()
{
    for (const MenuOverlay* m : FindObjectsOfType<MenuOverlay>())
        if (m->IsOpen()) return true;
    return false;
}

void MenuOverlay::Start() { Hide(); }

void MenuOverlay::LateUpdate()
{
    const bool toggled = !toggleInput.empty() && Input::GetButtonDown(toggleInput);
    if (!IsOpen())
    {
        if (toggled) Show();
        return;
    }
    // Covers a Show called earlier in this same frame.
    if (Time::FrameCount() == m_openedFrame) return;
    if (toggled || Input::GetButtonDown("Pause")) Hide();
}
} // namespace game
