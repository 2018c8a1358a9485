#pragma once
// A special power of the hero, bound to one on-screen button by name and to one HUD button.
// Uses are counted per activation; a press that finds none left shows a rewarded ad and refills.
// While active it raises its events, sets "Ability" and takes the hero's animation events.
#include "core/TransformVar.h"

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"

#include <memory>
#include <string>

namespace platform
{
class Animator;
class Rigidbody;
} // namespace platform

namespace game
{
class AbilityButton;
class AnimationEventListener;
class AnimationEventTriggers;
class CharacterController;

class Ability : public platform::Component
{
public:
    // --- Editor values ---
    /// No use count; the HUD counter is hidden.
    bool unlimited = false;
    bool Activated = false;
    /// The on-screen button's name.
    std::string InputName;
    /// Publishes this ability's HUD button.
    std::shared_ptr<TransformVar> m_AbilityButton;
    /// Uses after Init and after a refill.
    int MaxQuantity = 3;
    platform::Signal<> OnActivated;
    platform::Signal<> OnDeactivated;

    // --- Run-time state ---
    platform::Ref<AbilityButton> m_UI;
    platform::Ref<platform::Animator> m_animator;
    platform::Ref<platform::Rigidbody> _rigidbody;
    platform::Ref<CharacterController> m_Controller;
    platform::Ref<AnimationEventListener> m_AnimationEventListener;
    platform::Ref<AnimationEventTriggers> m_AnimationEventTrggers;

    /// Uses left; the setter also writes the HUD count.
    int Quantity() const { return quantity; }
    void SetQuantity(int value);

    // --- Operations ---
    /// Once, after the input component collected the abilities.
    virtual void Init();
    /// Every frame while the player has control.
    virtual void CheckInput();
    virtual void Activate();
    virtual void Deactivate();
    /// Shows a rewarded ad and refills at once, without waiting for the ad; "Ability" is true for
    /// the 200 ms it takes, and neither event is raised.
    virtual void RewardReset();
    /// "Ability" = Activated.
    virtual void UpdateAnimator();
    /// Refills without an ad.
    void ResetAbilityCount();
    bool HasAbility() const { return unlimited || quantity > 0; }

protected:
    /// Shows the count while uses remain and the badge once they are spent.
    void QuantityCheck();

private:
    static platform::Task<void> RewardResetTask(platform::Ref<Ability> self);

    int quantity = 0;
};
} // namespace game
