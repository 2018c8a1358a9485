/*
 * Holds a number within two limits and shows it by moving the anchors of a fill and a handle.
 * Pointer presses and drags become a 0 to 1 fraction of the track, which SetNormalizedValue scales
 * to the limits and passes to Set, where the value is stored, the visuals updated and listeners
 * told. Reading goes the other way, from Value through NormalizedValue to UpdateVisuals.
 */
#include "platform/ui/Slider.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace platform
{
namespace
{
int AxisOf(Slider::Direction d)
{
    return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}
bool Reversed(Slider::Direction d)
{
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
} // namespace

float Slider::Clamp(float v) const
{
    // Sorting the limits first allows minValue above maxValue; std::clamp is undefined when its
    // low bound exceeds the high one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::Value() const
{
    // Clamped again on reading, since the limits may have changed after m_value was stored.
    return Clamp(m_value);
}

void Slider::Set(float value, bool notify)
{
    const float v = Clamp(value);
    // Must be compared before m_value is overwritten; listeners run last, so they find the new
    // value and visuals in place.
    const bool changed = v != Value();
    m_value = v;
    UpdateVisuals();
    if (notify && changed) onValueChanged.Invoke(v);
}

void Slider::SetValue(float value)
{
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value)
{
    Set(value, false);
}

float Slider::NormalizedValue() const
{
    if (maxValue == minValue) return 0;
    return std::clamp((Value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t)
{
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::LateUpdate()
{
    // Repeated each frame so that direct changes to the limits or direction show without a setter
    // call.
    UpdateVisuals();
}

void Slider::UpdateVisuals()
{
    const int axis = AxisOf(direction);
    const bool reverse = Reversed(direction);
    const float n = NormalizedValue();
    if (RectTransform* fill = fillRect.Get())
    {
        Image* image = fill->GetComponent<Image>();
        if (image && image->type == Image::Type::Filled)
        {
            // A filled image crops itself by fillAmount, so its rectangle spans the whole parent;
            // otherwise the anchors do the cropping, and at 0.25 a reversed fill spans 0.75 to 1.
            image->fillAmount = n;
            fill->anchorMin = Vector2(0);
            fill->anchorMax = Vector2(1);
        }
        else
        {
            fill->anchorMin = Vector2(0);
            fill->anchorMax = Vector2(1);
            if (reverse)
                fill->anchorMin[axis] = 1 - n;
            else
                fill->anchorMax[axis] = n;
        }
    }
    if (RectTransform* handle = handleRect.Get())
    {
        Vector2 mn = handle->anchorMin, mx = handle->anchorMax;
        // Both anchors meet at one point on the slider's axis, while those of the other axis stay
        // as laid out.
        mn[axis] = mx[axis] = reverse ? 1 - n : n;
        handle->anchorMin = mn;
        handle->anchorMax = mx;
    }
}

void Slider::SetFromPointer(const PointerEventData& e)
{
    // The handle's anchors are fractions of its parent, so the pointer is measured in that same
    // rectangle to keep the handle under the finger.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get()) area = h->ParentRect();
    if (!area)
        if (RectTransform* f = fillRect.Get()) area = f->ParentRect();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Vector2 local;
    if (!UI::ScreenPointToLocalPointInRectangle(*area, e.position, UISystem::EventCameraFor(*this), local))
        return;
    const Rect r = area->rect();
    const int axis = AxisOf(direction);
    const float size = axis == 0 ? r.width : r.height;
    if (size <= 0) return;
    // With r.x = -100 and a width of 200, local.x = 50 gives 0.75, or 0.25 when reversed.
    // Positions past the ends are clamped later.
    float t = ((axis == 0 ? local.x - r.x : local.y - r.y)) / size;
    if (Reversed(direction)) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e)
{
    Selectable::OnPointerDown(e);
    if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e)
{
    if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e)
{
    e.useDragThreshold = false;
}
} // namespace platform
