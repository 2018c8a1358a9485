#pragma once
// Touch stick: a knob dragged inside a circle feeds two virtual axes.
#include "platform/ui/Selectable.h"

#include <string>

namespace platform
{
class RectTransform;

/// The finger's offset from the stick's centre, limited to movementRange, moves the knob and sets
/// the axes to offset / movementRange; letting go (or losing interactivity) returns both to 0.
class OnScreenStick : public Selectable, public IDragHandler, public IInitializePotentialDragHandler
{
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    /// Knob travel from the centre at full deflection. [Units: canvas units] [Limit: > 0]
    float movementRange = 60;
    Ref<RectTransform> knob;

    /// Current deflection. [Limit: length <= 1]
    Vector2 Value() const { return m_value; }

    void OnDisable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;

private:
    void Follow(const PointerEventData& e);
    void Set(Vector2 v);

    int m_pointer = 0;
    bool m_held = false;
    Vector2 m_value{0};
};
} // namespace platform
