#pragma once
// Starts a conversation whenever the hero enters the trigger zone on the same object.
#include "quests/Dialogues.h"

#include "platform/runtime/Component.h"

#include <memory>

namespace game
{
class TriggerZone;

class DialogueTrigger : public platform::Component
{
public:
    // --- Editor values ---
    std::shared_ptr<Dialogues> dialogues = std::make_shared<Dialogues>();

    // --- Run-time state ---
    platform::Ref<TriggerZone> _triggerZone;

    void TriggerDialogue();

    void Start() override;
};
} // namespace game
