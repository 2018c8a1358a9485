#pragma once
// One civilian of a rescue task and the safe zone he is to be carried to.
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"

#include <functional>

namespace platform
{
class Component;
}

namespace game
{
class Civilian;
class TriggerZone;

struct CiviliansToSaveData
{
    /// Position in the task's list, set at initialisation.
    int civilainIndex = 0;
    platform::Ref<Civilian> civilian;
    /// Hidden until the civilian is picked up, and again once he is set down in it.
    platform::Ref<TriggerZone> saveZone;
    /// Raised once the civilian is set down in his zone.
    platform::Signal<> onSaved;

    /// Hides the zone, shows it when the civilian is picked up, listens to its entries and adds
    /// `action` to onSaved. `owner` keeps the wiring alive; the record must not move afterwards.
    void Init(int index, platform::Component& owner, std::function<void()> action);
    /// The zone was entered: sets the civilian down in it when he is the one the hero carries.
    void Drop();
};
} // namespace game
