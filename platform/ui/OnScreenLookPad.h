#pragma once
// Touch look pad: dragging a finger across it adds motion to two virtual axes, like a mouse.
#include "platform/ui/Selectable.h"

#include <string>

namespace platform
{
class OnScreenLookPad : public Selectable, public IDragHandler, public IInitializePotentialDragHandler
{
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    /// Axis units per screen pixel of finger motion (the mouse's default feel). [Limit: >= 0]
    float sensitivity = 0.1f;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;

private:
    int m_pointer = 0;
    bool m_held = false;
};
} // namespace platform
