/*
 * Moves an item between lying in the scene and being carried. Interact runs the base interaction
 * and then Pick, which changes nothing unless PlayerInteractSystem accepts the item. Drop reverses
 * the same state: flag, collider and layer. Both notify the shared variable first and the item's
 * own signal second, after that state is set.
 */
#include "player/PickableItem.h"

#include "core/Mev_Log.h"
#include "player/PickableVar.h"
#include "player/PlayerInteractSystem.h"

#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"

namespace game
{
void PickableItem::Start()
{
    SetIsPicked(false);
    InteractItem::Start();
    if (pickableitem) pickableitem->SetValue(this);
}

void PickableItem::Interact()
{
    InteractItem::Interact();
    Pick();
}

void PickableItem::Pick()
{
    PlayerInteractSystem* system = PlayerInteractSystem::Instance();
    // A refusal leaves the flag, collider and layers as they were, which overrides can test
    // through IsPicked.
    if (!system || !system->ItemPicked(*this)) return;
    SetIsPicked(true);
    if (platform::Collider* own = Collider.Get()) own->SetEnabled(false);
    SetLayers(PickableItemLayer);
    if (pickableitem) pickableitem->PickedInvoked();
    onPicked.Invoke();
    Mev_Log::LogEvent(Mev_Log::Arrow(gameObject().Name()) + " Picked");
}

void PickableItem::Drop()
{
    if (PlayerInteractSystem* system = PlayerInteractSystem::Instance()) system->ItemDropped();
    SetIsPicked(false);
    if (platform::Collider* own = Collider.Get()) own->SetEnabled(true);
    SetLayers(InteractItemLayer);
    if (pickableitem) pickableitem->DropInvoked();
    onDropped.Invoke();
    Mev_Log::LogEvent(Mev_Log::Arrow(gameObject().Name()) + " Droped");
}

void PickableItem::SetLayers(int layer)
{
    platform::Transform& own = transform();
    for (size_t i = 0; i < own.ChildCount(); ++i) own.GetChild(i).gameObject().SetLayer(layer);
    gameObject().SetLayer(layer);
}
} // namespace game
