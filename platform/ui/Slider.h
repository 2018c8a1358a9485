#pragma once
// A value between a minimum and a maximum, set by code or by pressing and dragging along it.
#include "platform/runtime/Event.h"
#include "platform/ui/Selectable.h"

namespace platform
{
class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler
{
public:
    enum class Direction
    {
        LeftToRight,
        RightToLeft,
        BottomToTop,
        TopToBottom
    };

    /// Stretched from the start to the value (or, on a Filled image, filled that far).
    Ref<RectTransform> fillRect;
    /// Moved to the value; its parent's rect is the area the pointer drags along.
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    /// Raised with the new value whenever SetValue or the pointer changes it.
    Signal<float> onValueChanged;

    /// The value, clamped to [minValue, maxValue] (and rounded with wholeNumbers).
    float Value() const;
    /// Clamps, stores and notifies when the clamped value differs from the current one.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// Value as a fraction of the range. [Limit: 0-1]
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnEnable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;

private:
    float Clamp(float v) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& e);

    float m_value = 0;
};
} // namespace platform
