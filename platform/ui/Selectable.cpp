/*
 * Keeps the pressed and hovered flags that pointer events set and turns them, with interactivity,
 * into a tint for the target graphic. Handlers only change flags; Update reads them each frame and
 * fades m_tint toward the matching colour, so a subclass that overrides a handler or Update must
 * call the base one.
 */
#include "platform/ui/Selectable.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform
{
RectTransform& Selectable::rectTransform() const
{
    if (RectTransform* rt = GetComponent<RectTransform>()) return *rt;
    return gameObject().AddComponent<RectTransform>();
}

bool Selectable::IsInteractable() const
{
    return interactable && CanvasGroup::Evaluate(gameObject()).interactable;
}

void Selectable::Awake()
{
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

Color Selectable::TargetTint() const
{
    // The order is the priority: disabled wins over pressed, and pressed over highlighted.
    Color c = !IsInteractable() ? colors.disabledColor
              : m_pressed       ? colors.pressedColor
              : m_inside        ? colors.highlightedColor
                                : colors.normalColor;
    const float k = colors.colorMultiplier;
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f),
            std::min(c.a * k, 1.0f)};
}

void Selectable::OnEnable()
{
    // The tint jumps to its state's colour here, so enabling shows no fade.
    m_tint = TargetTint();
    if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint) g->SetTint(m_tint);
}

void Selectable::OnDisable()
{
    // Without this, a widget disabled in mid-press would come back looking pressed.
    m_pressed = m_inside = false;
    if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint)
        g->SetTint(colors.normalColor);
}

void Selectable::Update()
{
    Graphic* g = targetGraphic.Get();
    if (!g || transition != Transition::ColorTint) return;
    const Color target = TargetTint();
    // The step is per channel: at 0.02 s a frame and a 0.1 s fade it is 0.2, so going from 1 to
    // 0.78 takes two frames.
    const float step = colors.fadeDuration > 0 ? Time::UnscaledDeltaTime() / colors.fadeDuration : 1.0f;
    auto toward = [&](float a, float b) { return a + std::clamp(b - a, -step, step); };
    m_tint = {toward(m_tint.r, target.r), toward(m_tint.g, target.g), toward(m_tint.b, target.b),
              toward(m_tint.a, target.a)};
    g->SetTint(m_tint);
}

void Selectable::OnPointerDown(PointerEventData&)
{
    if (IsInteractable()) m_pressed = true;
}

void Selectable::OnPointerUp(PointerEventData&)
{
    m_pressed = false;
}

void Selectable::OnPointerEnter(PointerEventData&)
{
    m_inside = true;
}

void Selectable::OnPointerExit(PointerEventData&)
{
    m_inside = false;
}
} // namespace platform
