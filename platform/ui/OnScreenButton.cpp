/*
 * Turns a press into a held virtual button: the first pointer to press owns it until that pointer
 * lifts, and losing interactability or being disabled also releases it.
 */
#include "platform/ui/OnScreenButton.h"

#include "platform/input/Input.h"

namespace platform
{
void OnScreenButton::OnPointerDown(PointerEventData& e)
{
    Selectable::OnPointerDown(e);
    if (m_held || !IsInteractable()) return;
    m_held = true;
    m_pointer = e.pointerId;
    Input::SetVirtualButton(buttonName, true);
}

void OnScreenButton::OnPointerUp(PointerEventData& e)
{
    Selectable::OnPointerUp(e);
    if (m_held && e.pointerId == m_pointer) Release();
}

void OnScreenButton::Release()
{
    m_held = false;
    Input::SetVirtualButton(buttonName, false);
}

void OnScreenButton::Update()
{
    Selectable::Update();
    // Without this the virtual button would stay down until the finger lifts.
    if (m_held && !IsInteractable()) Release();
}

void OnScreenButton::OnDisable()
{
    Selectable::OnDisable();
    if (m_held) Release();
}
} // namespace platform
