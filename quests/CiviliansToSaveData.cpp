/*
 * Ties one civilian to the zone where he is to be set down. Picking him up reveals the zone, and
 * entering it calls Drop, which places him there, stops further interaction, hides the zone and
 * raises onSaved. His object is switched off a few seconds later.
 */
#include "quests/CiviliansToSaveData.h"

#include "core/MevMethods.h"
#include "core/Mev_Log.h"
#include "player/PlayerInteractSystem.h"
#include "quests/Civilian.h"
#include "quests/TriggerZone.h"

#include "platform/runtime/GameObject.h"

#include <string>

namespace game
{
using namespace platform;

namespace
{
/// A rescued civilian stays at his zone, thanking the hero, this long. [Units: s]
constexpr float kThanksSeconds = 5;
} // namespace

void CiviliansToSaveData::Init(int index, Component& owner, std::function<void()> action)
{
    civilainIndex = index;
    TriggerZone* zone = saveZone.Get();
    if (zone) zone->gameObject().SetActive(false);
    const Ref<TriggerZone> zoneRef(zone);
    if (Civilian* c = civilian.Get())
        c->onPicked.AddListener(&owner, [zoneRef] {
            if (TriggerZone* z = zoneRef.Get()) z->gameObject().SetActive(true);
        });
    if (zone) zone->OnTriggerEnterEvent.AddListener(&owner, [this] { Drop(); });
    onSaved.AddListener(&owner, std::move(action));
}

void CiviliansToSaveData::Drop()
{
    Mev_Log::LogEvent(Mev_Log::Arrow("Drop Civilian To Save Zone index ") + std::to_string(civilainIndex));
    const PlayerInteractSystem* system = PlayerInteractSystem::Instance();
    Civilian* c = civilian.Get();
    // An entry counts just while the hero carries this civilian. Dropping him empties
    // currentPickedItem, so another entry is ignored.
    if (!system || !c || system->currentPickedItem.Get() != c) return;
    c->Drop();
    TriggerZone* zone = saveZone.Get();
    // Placed after the drop, once he is off the carry point and no longer moves with the hero.
    if (zone) MevMethods::Align(c->transform(), zone->transform());
    c->SetCanInteract(false);
    c->SetCanHover(false);
    if (zone) zone->gameObject().SetActive(false);
    const Ref<GameObject> body(c->gameObject());
    MevMethods::ActionWithDelay(kThanksSeconds, [body] {
        if (GameObject* b = body.Get()) b->SetActive(false);
    });
    // Raised at once, without waiting for the delayed switch-off.
    onSaved.Invoke();
}
} // namespace game
