#pragma once
// An item the hero can hover and use: shows its label in the prompt and raises onInteract.
#include "player/IInteractable.h"

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

#include <string>

namespace platform
{
class Collider;
}

namespace game
{
class InteractItem : public platform::Component, public IInteractable
{
public:
    // --- Editor values ---
    /// Whether the interact button is offered.
    bool canInteract = false;
    /// The prompt text.
    std::string interactionLabel = "InteractItem";
    platform::Signal<> onInteract;

    // --- Run-time state ---
    /// The item's own collider, taken on the first frame.
    platform::Ref<platform::Collider> Collider;
    static constexpr int InteractItemLayer = 10;

    // --- IInteractable ---
    bool CanInteract() const override { return canInteract; }
    bool CanHover() const override { return m_canHover; }
    std::string ItemName() const override { return interactionLabel; }
    virtual void SetCanHover(bool value) { m_canHover = value; }
    virtual void SetCanInteract(bool value) { canInteract = value; }
    /// Resets the interaction system's hover, then raises onInteract.
    void Interact() override;
    /// Nothing here; a hook for subclasses.
    void Hovering(bool hovering) override;

    void Start() override;

private:
    /// True from creation.
    bool m_canHover = true;
};
} // namespace game
