/*
 * Holds a reference to one item and announces changes; the other setters go through
 * SetValue(PickableItem*), so storing the current item again stays silent.
 */
#include "player/PickableVar.h"

#include "player/PickableItem.h"

#include "platform/runtime/GameObject.h"

namespace game
{
PickableItem* PickableVar::Value() const { return value.Get(); }

void PickableVar::SetValue(PickableItem* v)
{
    if (value.Get() == v) return;
    value = v;
    OnValueChanged.Invoke(v);
}

void PickableVar::SetValue(const PickableVar& var) { SetValue(var.Value()); }
void PickableVar::SetNull() { SetValue(static_cast<PickableItem*>(nullptr)); }
bool PickableVar::IsNull() const { return !value; }

void PickableVar::DiscardItem()
{
    PickableItem& item = *value;
    item.gameObject().SetActive(false);
    // Drop is virtual, so an override's own effects run here too.
    item.Drop();
}
} // namespace game
