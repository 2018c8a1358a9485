/*
 * Feeds the drag movement of the one pointer holding the pad, scaled by sensitivity, into two
 * virtual axes; other pointers are ignored until it lifts.
 */
#include "platform/ui/OnScreenLookPad.h"

#include "platform/input/Input.h"

namespace platform
{
void OnScreenLookPad::OnPointerDown(PointerEventData& e)
{
    Selectable::OnPointerDown(e);
    if (m_held || !IsInteractable()) return;
    m_held = true;
    m_pointer = e.pointerId;
}

void OnScreenLookPad::OnPointerUp(PointerEventData& e)
{
    Selectable::OnPointerUp(e);
    if (e.pointerId == m_pointer) m_held = false;
}

void OnScreenLookPad::OnDrag(PointerEventData& e)
{
    if (!m_held || e.pointerId != m_pointer || !IsInteractable()) return;
    Input::AddVirtualAxisDelta(horizontalAxis, e.delta.x * sensitivity);
    Input::AddVirtualAxisDelta(verticalAxis, e.delta.y * sensitivity);
}

void OnScreenLookPad::OnInitializePotentialDrag(PointerEventData& e)
{
    // Looking starts with the first movement instead of after the distance that turns a press into
    // a drag.
    e.useDragThreshold = false;
}
} // namespace platform
