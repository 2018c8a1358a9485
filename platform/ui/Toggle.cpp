/*
 * Keeps an on/off state, its check graphic and its group in step; clicks and both setters go
 * through Set, which ignores a state that is already current.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace platform
{
void Toggle::ShowGraphic()
{
    if (Graphic* g = graphic.Get()) g->SetEnabled(m_isOn);
}

void Toggle::Set(bool on, bool notify)
{
    if (on == m_isOn) return;
    ToggleGroup* g = group.Get();
    // The last toggle on in a group stays on unless the group allows none.
    if (!on && g && !g->allowSwitchOff && IsActiveAndEnabled()) return;
    m_isOn = on;
    // The group switches the others off before this toggle's own listeners run.
    if (on && g && IsActiveAndEnabled()) g->NotifyToggleOn(*this);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(m_isOn);
}

void Toggle::SetIsOn(bool on)
{
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    Set(on, false);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    if (ToggleGroup* g = group.Get())
    {
        g->Register(*this);
        // A toggle set on while inactive did not tell the group, so it does so on joining.
        if (m_isOn) g->NotifyToggleOn(*this);
    }
    ShowGraphic();
}

void Toggle::OnDisable()
{
    if (ToggleGroup* g = group.Get()) g->Unregister(*this);
    Selectable::OnDisable();
}

void Toggle::OnPointerClick(PointerEventData&)
{
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!m_isOn);
}
} // namespace platform
