/*
 * Runs a conversation as a queue of lines fed to a typewriter. StartDialogue fills the queue and
 * shows the first line; after that a call to DisplayNextSentence finishes the typing, shows the
 * next line or, with the queue empty, calls EndDialogue. For a line, SetCameraSettings picks the
 * camera and blends and Dialoging switches the view on; EndDialogue uses Dialoging again to switch
 * it off. Markers met in typing go to the current speaker while the component is enabled.
 */
#include "quests/DialogueManager.h"

#include "player/CameraManager.h"
#include "player/CharacterAction.h"
#include "player/CharacterAnimation.h"
#include "quests/UIManager.h"

#include "platform/camera/VirtualCameraBase.h"
#include "platform/runtime/GameObject.h"
#include "platform/text/Typewriter.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game
{
using namespace platform;

void DialogueManager::Start()
{
    AllDialogues = {};
    UI = UIManager::Instance();
    if (TweenAnimation* box = DialogueBox.Get()) box->RestartById(kCloseTween);
    if (Button* button = invisibleButton.Get()) button->gameObject().SetActive(false);
}

void DialogueManager::OnEnable()
{
    if (Typewriter* t = typewriter.Get()) t->onMessage.AddListener(this, &DialogueManager::OnTypewriterMessage);
}

void DialogueManager::OnDisable()
{
    if (Typewriter* t = typewriter.Get()) t->onMessage.RemoveListener(this, &DialogueManager::OnTypewriterMessage);
}

void DialogueManager::StartDialogue(std::shared_ptr<Dialogues> dialogues)
{
    if (!dialogues) return;
    // Read before the move below, which empties the parameter.
    defaultCameraSettings = dialogues->DefaultCameraSettings;
    currentDialogue = std::move(dialogues);
    AllDialogues = {};
    // The queue holds pointers into the conversation's own lines, so currentDialogue must keep it
    // alive and the list must not be resized while lines are waiting.
    for (Dialogue& line : currentDialogue->dialogue)
        AllDialogues.push(&line);
    // Text still being typed would make DisplayNextSentence finish it instead of showing the first
    // line.
    if (Typewriter* t = typewriter.Get()) t->StopShowingText();
    DisplayNextSentence();
}

void DialogueManager::DisplayNextSentence()
{
    Typewriter* t = typewriter.Get();
    // A tap while typing completes the line, cues included, without moving on.
    if (t && t->IsTyping())
    {
        t->SkipTypewriter();
        t->TriggerRemainingEvents();
        t->StopShowingText();
        return;
    }
    if (AllDialogues.empty())
    {
        EndDialogue();
        return;
    }
    Dialogue& line = *AllDialogues.front();
    AllDialogues.pop();
    if (line.character && !line.character->IsNull())
        _characterAction = line.character->Value()->gameObject().GetComponent<CharacterAction>();
    if (_characterAction) _characterActions.push_back(_characterAction);
    SetCameraSettings(line);
    // The blend is set before Dialoging turns the camera on, so that switch already uses it.
    SetBlend(BlendModeStart);
    Dialoging(true);
    if (Text* name = nameText.Get()) name->text = line.characterName;
    if (t) t->ShowText(line.sentences);
    line.triggerEvents.Invoke();
}

void DialogueManager::SetCameraSettings(const Dialogue& dialogue)
{
    // Focus decides for the whole set: a line without its own camera takes the default blends too,
    // even if it has blends of its own.
    const FocusCameraSettings& settings =
        dialogue.focusCameraSettings.Focus ? dialogue.focusCameraSettings : defaultCameraSettings;
    BlendModeStart = settings.BlendModeStart;
    BlendModeEnd = settings.BlendModeEnd;
    // Two lines may share a camera; it goes off here and Dialoging turns it on again.
    if (VirtualCameraBase* previous = PreviousFocus.Get()) previous->gameObject().SetActive(false);
    Focus = settings.Focus;
}

void DialogueManager::Dialoging(bool on)
{
    isDialoging = on;
    VirtualCameraBase* focus = Focus.Get();
    if (focus)
    {
        focus->gameObject().SetActive(on);
        PreviousFocus = Focus;
        focus->priority = on ? kLinePriority : 0;
    }
    else
        PreviousFocus = nullptr;
    if (UIManager* ui = UI.Get()) ui->Focus(on, true);
    if (TweenAnimation* box = DialogueBox.Get())
    {
        // Both tweens are brought to their end first, so an unfinished opening does not run
        // against the closing.
        box->CompleteById(kOpenTween);
        box->CompleteById(kCloseTween);
        box->RestartById(on ? kOpenTween : kCloseTween);
    }
    if (Button* button = invisibleButton.Get()) button->gameObject().SetActive(on);
}

void DialogueManager::OnTypewriterMessage(std::string marker)
{
    if (CharacterAction* speaker = _characterAction.Get()) speaker->DoAction(marker);
}

void DialogueManager::EndDialogue()
{
    SetBlend(BlendModeEnd);
    if (currentDialogue)
    {
        currentDialogue->DefaultCameraSettings.SwitchOff();
        for (const Dialogue& line : currentDialogue->dialogue)
            line.focusCameraSettings.SwitchOff();
    }
    // Closing comes before the end event, so a conversation started by that event is not shut
    // again by this call.
    Dialoging(false);
    // Held by value: the end event may start another conversation.
    const std::shared_ptr<Dialogues> ended = currentDialogue;
    if (ended) ended->dialogueEndEvent.Invoke();
    for (const Ref<CharacterAction>& speaker : _characterActions)
        if (CharacterAction* s = speaker.Get())
        {
            s->SetAnimation(CharacterAnimation::State::DefaultFace);
            s->SetAnimation(CharacterAnimation::State::DefaultBody);
        }
    _characterActions.clear();
}

void DialogueManager::SetBlend(const CameraBlendDefinition& blend)
{
    if (CameraManager* rig = CameraManager::Instance()) rig->BlendModeChange(blend);
}
} // namespace game
