/*
 * Turns one finger's position into two virtual axis values and a knob offset. A press claims the
 * stick by storing its pointer id, and drags and the release count only for that id, so a second
 * finger can't take over. Changes of deflection go through Set, which keeps m_value, the axes and
 * the knob in step.
 */
#include "platform/ui/OnScreenStick.h"

#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISystem.h"

namespace platform
{
void OnScreenStick::Set(Vector2 v)
{
    m_value = v;
    Input::SetVirtualAxis(horizontalAxis, v.x);
    Input::SetVirtualAxis(verticalAxis, v.y);
    if (RectTransform* k = knob.Get()) k->anchoredPosition = v * movementRange;
}

void OnScreenStick::Follow(const PointerEventData& e)
{
    RectTransform* rt = GetComponent<RectTransform>();
    Vector2 local;
    if (!rt ||
        !UI::ScreenPointToLocalPointInRectangle(*rt, e.position, UISystem::EventCameraFor(*this), local))
        return;
    const Rect r = rt->rect();
    // The rectangle's origin is its pivot, so the centre has to be worked out: pivot (0, 0) and
    // size 200 by 200 put it at (100, 100).
    Vector2 offset = local - Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    const float range = std::max(movementRange, 1e-3f);
    // With a range of 60, an offset of (90, 0) is cut to (60, 0) and gives (1, 0).
    if (glm::length(offset) > range) offset = glm::normalize(offset) * range;
    Set(offset / range);
}

void OnScreenStick::OnPointerDown(PointerEventData& e)
{
    Selectable::OnPointerDown(e);
    if (m_held || !IsInteractable()) return;
    m_held = true;
    m_pointer = e.pointerId;
    Follow(e);
}

void OnScreenStick::OnDrag(PointerEventData& e)
{
    if (m_held && e.pointerId == m_pointer) Follow(e);
}

void OnScreenStick::OnPointerUp(PointerEventData& e)
{
    Selectable::OnPointerUp(e);
    if (!m_held || e.pointerId != m_pointer) return;
    m_held = false;
    Set(Vector2(0));
}

void OnScreenStick::OnInitializePotentialDrag(PointerEventData& e)
{
    e.useDragThreshold = false;
}

void OnScreenStick::Update()
{
    Selectable::Update();
    if (m_held && !IsInteractable())
    {
        m_held = false;
        Set(Vector2(0));
    }
}

void OnScreenStick::OnDisable()
{
    Selectable::OnDisable();
    if (m_held || m_value != Vector2(0))
    {
        m_held = false;
        Set(Vector2(0));
    }
}
} // namespace platform
