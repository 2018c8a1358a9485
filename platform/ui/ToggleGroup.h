#pragma once
// Keeps at most one of its toggles on.
#include "platform/runtime/Component.h"

#include <vector>

namespace platform
{
class Toggle;

class ToggleGroup final : public Component
{
public:
    /// Whether the toggle that is on may be switched off, leaving none on.
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    /// Toggles of the group that are on.
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    /// `t` turned on: the others turn off.
    void NotifyToggleOn(Toggle& t);

    std::vector<Ref<Toggle>> m_toggles;
};
} // namespace platform
