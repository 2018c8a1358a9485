#pragma once
// The hero's interaction: hovers the nearest interactable within reach, types its label in the HUD
// prompt, offers the interact button when it can be used, uses it on the interact press, and keeps
// the one item the hero carries.
#include "core/Singleton.h"
#include "core/TransformVar.h"

#include "platform/runtime/Math.h"
#include "platform/runtime/Task.h"

#include <memory>

namespace platform
{
class Text;
class Typewriter;
} // namespace platform

namespace game
{
class AudioClipsList;
class IInteractable;
class PickableItem;

class PlayerInteractSystem : public Singleton<PlayerInteractSystem>
{
public:
    using Singleton<PlayerInteractSystem>::Instance;

    /// Typed on the message text when a second item is picked up.
    static constexpr const char* kTwoAtOnce = "<color=red>Can't pick up two at once</color>";
    /// The message starts to vanish this long after it was typed. [Units: s]
    static constexpr float kMessageSeconds = 5;

    // --- Editor values ---
    /// Fallback pick-up sounds for items without their own.
    std::shared_ptr<AudioClipsList> pickupSounds;
    /// Search radius around the hero. [Units: m]
    float interactionRange = 5;
    /// What can be hovered (carried items sit on a layer it leaves out).
    int interactionMask = 0;
    /// The HUD's prompt text, message text and interact button.
    std::shared_ptr<TransformVar> interactText;
    std::shared_ptr<TransformVar> msgText;
    std::shared_ptr<TransformVar> actionButton;

    // --- Run-time state ---
    /// The carried item, or empty.
    platform::Ref<PickableItem> currentPickedItem;

    // --- Operations ---
    /// Every frame from the input: hover, and use the hovered item when `input` (the interact
    /// press of this frame) is set.
    void CheckInteraction(bool input);
    /// Accepts `item` as the carried one, or refuses it (with the red message) while another is
    /// carried.
    bool ItemPicked(PickableItem& item);
    /// Lets the carried item go where it is.
    void ItemDropped();
    /// Hides the button, ends the hover and lets the prompt vanish.
    void ResetHover();
    /// Take over the HUD's prompt and message texts; empty is ignored.
    void TextRefference(platform::Transform* t);
    void MsgTextRefference(platform::Transform* t);
    /// The item hovered now, or nullptr.
    IInteractable* CurrentInteractable() const;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void CheckHover();
    void ShowActionButton(bool show) const;

    platform::Ref<platform::Text> _interactionPrompt;
    platform::Ref<platform::Typewriter> _typewriter;
    platform::Ref<platform::Typewriter> _typewriterMsg;
    /// The component behind the current interactable, so a destroyed item reads as none.
    platform::Ref<platform::Component> _currentInteractable;
};
} // namespace game
