#pragma once
// Base of the pointer-driven widgets: interactable flag, target graphic and its colour tint states.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/ui/PointerEventData.h"

namespace platform
{
class Graphic;
class RectTransform;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler
{
public:
    enum class Transition
    {
        None,
        ColorTint
    };
    struct ColorBlock
    {
        Color normalColor{1, 1, 1, 1};
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1;
        /// Real time, so menus answer while the game is paused. [Units: s]
        float fadeDuration = 0.1f;
    };

    bool interactable = true;
    /// Tinted by state; found on the same object when left empty.
    Ref<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    RectTransform& rectTransform() const;
    /// Its own flag and every canvas group above allow interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return m_pressed; }
    bool IsHighlighted() const { return m_inside; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    Selectable() = default;

private:
    Color TargetTint() const;

    bool m_pressed = false;
    bool m_inside = false;
    Color m_tint{1, 1, 1, 1};
};
} // namespace platform
