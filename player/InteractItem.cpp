/*
 * Puts the item on the interaction layer at start and, when used, notifies its listeners.
 */
#include "player/InteractItem.h"

#include "player/PlayerInteractSystem.h"

#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"

namespace game
{
void InteractItem::Start()
{
    Collider = GetComponent<platform::Collider>();
    gameObject().SetLayer(InteractItemLayer);
}

void InteractItem::Interact()
{
    // Done first, so listeners run with the hover already reset.
    if (PlayerInteractSystem* system = PlayerInteractSystem::Instance()) system->ResetHover();
    onInteract.Invoke();
}

void InteractItem::Hovering(bool) {}
} // namespace game
