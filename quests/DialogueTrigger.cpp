/*
 * Links the trigger zone found on its own object to the dialogue service. Start subscribes to the
 * zone's enter event, and an entry then passes the conversation to the manager.
 */
#include "quests/DialogueTrigger.h"

#include "core/Singleton.h"
#include "quests/DialogueManager.h"
#include "quests/TriggerZone.h"

#include "platform/runtime/GameObject.h"

namespace game
{
using namespace platform;

void DialogueTrigger::Start()
{
    _triggerZone = GetComponent<TriggerZone>();
    // Without a zone nothing is subscribed, but the cameras below are still switched off.
    if (TriggerZone* zone = _triggerZone.Get()) zone->OnTriggerEnterEvent.AddListener(this, &DialogueTrigger::TriggerDialogue);
    // No dialogue camera may be live before its line.
    if (!dialogues) return;
    dialogues->DefaultCameraSettings.SwitchOff();
    for (const Dialogue& line : dialogues->dialogue)
        line.focusCameraSettings.SwitchOff();
}

void DialogueTrigger::TriggerDialogue()
{
    if (DialogueManager* manager = RequireService<DialogueManager>("DialogueManager")) manager->StartDialogue(dialogues);
}
} // namespace game
