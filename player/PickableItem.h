#pragma once
// An item the hero carries: attached to the carry point on the hero, held in a fixed local pose,
// and dropped again where he stands. Only one is carried at a time.
#include "player/InteractItem.h"

#include "core/TransformVar.h"

#include "platform/runtime/Math.h"

#include <memory>

namespace platform
{
class AudioClip;
}

namespace game
{
class PickableVar;

class PickableItem : public InteractItem
{
public:
    // --- Editor values ---
    /// Optional: the item publishes itself here.
    std::shared_ptr<PickableVar> pickableitem;
    /// The carry point on the hero.
    std::shared_ptr<TransformVar> pickedItemParent;
    /// The pose held under the carry point. [Units: m, Euler degrees]
    platform::Vector3 pickedLocalPosition{0};
    platform::Vector3 pickedLocalRotation{0};
    /// Optional own pick-up sound; without one the interaction system picks one of its own.
    std::shared_ptr<platform::AudioClip> pickupSound;
    platform::Signal<> onPicked;
    platform::Signal<> onDropped;
    static constexpr int PickableItemLayer = 11;

    // --- State ---
    bool IsPicked() const { return m_isPicked; }
    virtual void SetIsPicked(bool value) { m_isPicked = value; }

    // --- Carrying ---
    /// Asks the interaction system to carry this item; refused while another one is carried.
    virtual void Pick();
    /// Lets the item go where it is.
    virtual void Drop();
    /// The base interaction, then Pick.
    void Interact() override;

    void Start() override;

private:
    /// Puts the own object and its direct children on `layer`.
    void SetLayers(int layer);

    bool m_isPicked = false;
};
} // namespace game
