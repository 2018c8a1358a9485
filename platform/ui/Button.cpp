/*
 * Turns a pointer click into onClick while the button is active and interactable.
 */
#include "platform/ui/Button.h"

namespace platform
{
void Button::OnPointerClick(PointerEventData&)
{
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}
} // namespace platform
