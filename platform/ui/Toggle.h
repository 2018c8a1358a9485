#pragma once
// An on/off widget: a click flips it; its check graphic shows while on.
#include "platform/runtime/Event.h"
#include "platform/ui/Selectable.h"

namespace platform
{
class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler
{
public:
    /// Shown (enabled) while on.
    Ref<Graphic> graphic;
    /// At most one toggle of a group is on.
    Ref<ToggleGroup> group;
    /// Raised with the new state on every change made by a click or SetIsOn.
    Signal<bool> onValueChanged;

    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& e) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool m_isOn = false;
};
} // namespace platform
