#pragma once
// Plays conversations: opens the box, types each line with its speaker's name while the line's
// camera is live, plays the speaker's cues as typing reaches them, and on a tap either finishes
// the typing or moves on; after the last line the box closes, the view blends back and the
// conversation's end event fires.
#include "core/Singleton.h"
#include "player/FocusCameraSettings.h"
#include "quests/Dialogues.h"

#include "platform/camera/CameraBlendDefinition.h"

#include <memory>
#include <queue>
#include <string>
#include <vector>

namespace platform
{
class Button;
class Text;
class TweenAnimation;
class Typewriter;
class VirtualCameraBase;
} // namespace platform

namespace game
{
class CharacterAction;
class UIManager;

class DialogueManager : public Singleton<DialogueManager>
{
public:
    // --- Editor values ---
    platform::Ref<platform::Text> nameText;
    platform::Ref<platform::Typewriter> typewriter;
    /// Covers the screen while a conversation runs; its press calls DisplayNextSentence.
    platform::Ref<platform::Button> invisibleButton;
    /// The box's tweens, restarted by the ids kOpenTween and kCloseTween.
    platform::Ref<platform::TweenAnimation> DialogueBox;

    // --- Run-time state ---
    /// The speaker of the current line.
    platform::Ref<CharacterAction> _characterAction;
    /// Every line's speaker so far, once per line spoken.
    std::vector<platform::Ref<CharacterAction>> _characterActions;
    /// Lines still to show, from currentDialogue.
    std::queue<Dialogue*> AllDialogues;
    bool isDialoging = false;
    /// The camera of the current and of the previous line.
    platform::Ref<platform::VirtualCameraBase> Focus;
    platform::Ref<platform::VirtualCameraBase> PreviousFocus;
    platform::Ref<UIManager> UI;
    std::shared_ptr<Dialogues> currentDialogue;
    FocusCameraSettings defaultCameraSettings;
    /// Into the current line's camera, and out of the conversation.
    platform::CameraBlendDefinition BlendModeStart;
    platform::CameraBlendDefinition BlendModeEnd;

    static constexpr const char* kOpenTween = "IsOpen";
    static constexpr const char* kCloseTween = "IsClose";
    /// A line's camera outranks the gameplay camera and the focus shots.
    static constexpr int kLinePriority = 20;

    // --- Operations ---
    /// Starts `dialogues` from its first line (also while it is already running).
    void StartDialogue(std::shared_ptr<Dialogues> dialogues);
    /// Finishes the typing of the current line, or shows the next one, or ends the conversation.
    void DisplayNextSentence();
    void EndDialogue();
    /// Picks the line's camera (or the default one) and its blends.
    void SetCameraSettings(const Dialogue& dialogue);
    /// Opens (true) or closes the conversation's box, button, camera and focus.
    void Dialoging(bool isDialoging);
    /// A cue: the current speaker plays the action of that name.
    void OnTypewriterMessage(std::string marker);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static void SetBlend(const platform::CameraBlendDefinition& blend);
};
} // namespace game
