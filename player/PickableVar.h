#pragma once
// The shared variable holding the item the hero carries.
#include "core/ScriptableVar.h"

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"

namespace game
{
class PickableItem;

class PickableVar : public ScriptableVar
{
public:
    // --- Data ---
    /// The held item; reads as empty once its object is destroyed.
    platform::Ref<PickableItem> value;
    /// Called with the new value whenever it changes.
    platform::Event<PickableItem*> OnValueChanged;
    /// Raised when the held item is picked up and when it is dropped.
    platform::Event<> OnPicked;
    platform::Event<> OnDrop;

    // --- Value ---
    PickableItem* Value() const;
    /// Stores `v` and notifies the observers, unless it equals the current value (a destroyed
    /// value counts as empty).
    virtual void SetValue(PickableItem* v);
    virtual void SetValue(const PickableVar& var);
    virtual void SetNull();
    virtual bool IsNull() const;

    // --- Notifications (raised by the item) ---
    void PickedInvoked() const { OnPicked.Invoke(); }
    void DropInvoked() const { OnDrop.Invoke(); }

    /// Switches the held item's object off, then drops it. [Precondition: !IsNull()]
    virtual void DiscardItem();
};
} // namespace game
