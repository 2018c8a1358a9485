/*
 * Tracks the enabled toggles that joined it and, when one turns on, switches the others off
 * through their own setters, which raise their change events.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/ui/Toggle.h"

#include <algorithm>

namespace platform
{
bool ToggleGroup::AnyTogglesOn() const
{
    return std::any_of(m_toggles.begin(), m_toggles.end(),
                       [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    std::vector<Toggle*> out;
    for (const auto& t : m_toggles)
        if (t && t->IsOn()) out.push_back(t.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff()
{
    const bool allow = allowSwitchOff;
    // Toggle refuses to switch off the one that is on unless this flag is set, so it is raised for
    // the loop and then restored.
    allowSwitchOff = true;
    for (const auto& t : m_toggles)
        if (t) t->SetIsOn(false);
    allowSwitchOff = allow;
}

void ToggleGroup::Register(Toggle& t)
{
    for (const auto& r : m_toggles)
        if (r.Get() == &t) return;
    m_toggles.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle& t)
{
    // Also sweeps out references whose toggle is gone.
    std::erase_if(m_toggles, [&](const Ref<Toggle>& r) { return !r || r.Get() == &t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on)
{
    const bool allow = allowSwitchOff;
    allowSwitchOff = true;
    for (const auto& t : m_toggles)
        if (t && t.Get() != &on) t->SetIsOn(false);
    allowSwitchOff = allow;
}
} // namespace platform
