/*
 * Finds what the hero can use, shows it on the HUD and tracks the one item he carries.
 * CheckInteraction refreshes the hover first and then passes a press to the hovered interactable,
 * which may call back into ItemPicked through PickableItem::Pick. The HUD texts arrive through
 * shared variables: Start reads their present values, and the change events deliver later ones
 * while the component is enabled. Scene objects are kept as Ref, so one destroyed between frames
 * reads as empty.
 */
#include "player/PlayerInteractSystem.h"

#include "core/AudioClipsList.h"
#include "core/ClipSink.h"
#include "core/MevMethods.h"
#include "player/IInteractable.h"
#include "player/PickableItem.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/GameObject.h"
#include "platform/text/Typewriter.h"
#include "platform/ui/Text.h"

namespace game
{
using namespace platform;

namespace
{
// The typewriter on `t`'s object, whose vanished text is then cleared for good.
Typewriter* TakeTypewriter(Transform& t, Component& owner)
{
    Typewriter* typewriter = t.gameObject().GetComponent<Typewriter>();
    if (!typewriter) return nullptr;
    const Ref<Typewriter> ref(typewriter);
    // The listener holds a Ref, since the typewriter may be gone by the time its text has
    // vanished. The clearing matters to CheckHover, which waits for an empty prompt before it
    // types a new label.
    typewriter->onTextDisappeared.AddListener(&owner, [ref] {
        if (Typewriter* w = ref.Get()) w->ShowText("");
    });
    return typewriter;
}
} // namespace

void PlayerInteractSystem::OnEnable()
{
    if (interactText) interactText->OnValueChanged.Add(this, &PlayerInteractSystem::TextRefference);
    if (msgText) msgText->OnValueChanged.Add(this, &PlayerInteractSystem::MsgTextRefference);
}

void PlayerInteractSystem::OnDisable()
{
    if (interactText) interactText->OnValueChanged.Remove(this, &PlayerInteractSystem::TextRefference);
    if (msgText) msgText->OnValueChanged.Remove(this, &PlayerInteractSystem::MsgTextRefference);
}

void PlayerInteractSystem::Start()
{
    // The events report changes alone, so a value set before OnEnable subscribed would be missed
    // without this read.
    if (interactText) TextRefference(interactText->Value());
    if (msgText) MsgTextRefference(msgText->Value());
}

void PlayerInteractSystem::TextRefference(Transform* t)
{
    if (!t) return;
    _interactionPrompt = t->gameObject().GetComponent<Text>();
    _typewriter = TakeTypewriter(*t, *this);
    if (Typewriter* w = _typewriter.Get()) w->ShowText("");
}

void PlayerInteractSystem::MsgTextRefference(Transform* t)
{
    if (!t) return;
    _typewriterMsg = TakeTypewriter(*t, *this);
    if (Typewriter* w = _typewriterMsg.Get()) w->ShowText("");
}

IInteractable* PlayerInteractSystem::CurrentInteractable() const
{
    return dynamic_cast<IInteractable*>(_currentInteractable.Get());
}

void PlayerInteractSystem::CheckInteraction(bool input)
{
    CheckHover();
    if (!input) return;
    if (IInteractable* item = CurrentInteractable()) item->Interact();
}

void PlayerInteractSystem::CheckHover()
{
    if (PickableItem* carried = currentPickedItem.Get())
    {
        // Set again on each call, so the item takes its pose under the carry point after
        // ItemPicked has reparented it, and keeps it.
        carried->transform().SetLocalPosition(carried->pickedLocalPosition);
        carried->transform().SetLocalRotation(math::Euler(carried->pickedLocalRotation));
    }

    const std::vector<Collider*> near = Physics::OverlapSphere(transform().Position(), interactionRange,
                                                               interactionMask, QueryTriggerInteraction::Collide);
    if (!near.empty())
    {
        // Only the nearest hit counts: if it has no interactable or refuses the hover, the hover
        // ends even when others are in range.
        Transform* nearest = MevMethods::GetClosestTranfrom(near, transform());
        GameObject& object = nearest->gameObject();
        if (IInteractable* item = object.GetComponent<IInteractable>(); item && item->CanHover())
        {
            _currentInteractable = dynamic_cast<Component*>(item);
            item->Hovering(true);
            // The first label stays until the prompt has vanished.
            const Text* prompt = _interactionPrompt.Get();
            Typewriter* typewriter = _typewriter.Get();
            if (prompt && typewriter && prompt->text.empty()) typewriter->ShowText(item->ItemName());
            ShowActionButton(item->CanInteract());
            return;
        }
    }
    ResetHover();
}

void PlayerInteractSystem::ResetHover()
{
    ShowActionButton(false);
    if (IInteractable* item = CurrentInteractable()) item->Hovering(false);
    _currentInteractable = nullptr;
    const Text* prompt = _interactionPrompt.Get();
    Typewriter* typewriter = _typewriter.Get();
    // ResetHover runs on each check without a target, so the IsDisappearing test keeps a fade
    // already under way from being started again.
    if (prompt && typewriter && !prompt->text.empty() && !typewriter->IsDisappearing())
        typewriter->StartDisappearingText();
}

void PlayerInteractSystem::ShowActionButton(bool show) const
{
    if (!actionButton || actionButton->IsNull()) return;
    GameObject& button = actionButton->Value()->gameObject();
    if (button.ActiveSelf() != show) button.SetActive(show);
}

bool PlayerInteractSystem::ItemPicked(PickableItem& item)
{
    // A destroyed item reads as empty and does not block the next pick.
    if (currentPickedItem)
    {
        if (Typewriter* w = _typewriterMsg.Get())
        {
            w->ShowText(kTwoAtOnce);
            const Ref<Typewriter> ref(w);
            MevMethods::ActionWithDelay(kMessageSeconds, [ref] {
                if (Typewriter* message = ref.Get()) message->StartDisappearingText();
            });
        }
        return false;
    }
    currentPickedItem = item;
    // Without a carry point the item is still accepted but keeps its present parent.
    if (TransformVar* parent = item.pickedItemParent.get(); parent && !parent->IsNull())
        item.transform().SetParent(parent->Value());
    if (item.pickupSound)
    {
        // An item's own sound rules out the fallback list, even when there is no sink to play it.
        if (ClipSink* sink = ClipSink::Instance()) sink->PlayOnShot(item.pickupSound, 1);
    }
    else if (pickupSounds)
        pickupSounds->PlayRandom();
    return true;
}

void PlayerInteractSystem::ItemDropped()
{
    if (PickableItem* carried = currentPickedItem.Get()) carried->transform().SetParent(nullptr);
    currentPickedItem = nullptr;
}
} // namespace game
