/*
 * Builds the conversation canvas and wires it to the dialogue manager that runs it. A tap on the
 * invisible full-screen button, or a key that invokes the same click, reaches DisplayNextSentence
 * on the manager. The manager gets the name text, the typewriter, the button and the opening fade,
 * while the closing fade waits on the same box under its own id.
 */
#include "content/quests/DialogueBox.h"

#include "content/scenes/FlowUi.h"
#include "quests/DialogueManager.h"

#include "platform/input/Input.h"
#include "platform/runtime/GameObject.h"
#include "platform/text/Typewriter.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content
{
using namespace platform;
using flowui::Pin;

namespace
{
// --- Tunables ---
constexpr Vector2 kBoxSize{1500, 250};
// Gap between the box and the bottom edge of the canvas.
constexpr float kBoxMargin = 40;
constexpr Color kBoxColor{0.05f, 0.06f, 0.11f, 0.85f};
constexpr float kNameSize = 38;
constexpr float kLineSize = 36;
constexpr float kFadeSeconds = 0.25f;
constexpr const char* kHintText = "Tap to continue";

// Desktop keys for the tap: E or Space, as the mouse is free during a conversation anyway.
class DialogueKeys : public Component
{
public:
    Ref<Button> button;

    void Update() override
    {
        Button* b = button.Get();
        // While the button is inactive the keys do nothing here, so a jump in normal play doesn't
        // advance a dialogue.
        if (!b || !b->gameObject().ActiveInHierarchy()) return;
        // Invokes the click itself, so keys and taps share one path; both keys in one frame still
        // advance only once.
        if (Input::GetButtonDown("Interact") || Input::GetButtonDown("Jump")) b->onClick.Invoke();
    }
};

// Adds one fade to the box. Both fades share that object, so the id tells them apart, and autoPlay
// is off so neither runs until asked.
TweenAnimation& BoxFade(GameObject& box, const char* id, float alpha)
{
    TweenAnimation& tween = box.AddComponent<TweenAnimation>();
    tween.id = id;
    tween.animationType = TweenAnimation::AnimationType::Fade;
    tween.duration = kFadeSeconds;
    tween.endValueFloat = alpha;
    tween.autoPlay = false;
    return tween;
}
} // namespace

void BuildDialogueBox(GameObject& services, int sortingOrder)
{
    Canvas& canvas = flowui::OverlayCanvas("DialogueCanvas", sortingOrder);
    game::DialogueManager& manager = services.AddComponent<game::DialogueManager>();

    // Under the box, so a tap anywhere (the box too) reaches it.
    Image& tap = flowui::FullScreen("InvisibleButton", canvas.transform(), {0, 0, 0, 0});
    Button& button = tap.gameObject().AddComponent<Button>();
    button.onClick.AddListener(&manager, &game::DialogueManager::DisplayNextSentence);

    // Created after the tap image and with raycasts off, so it draws on top yet lets taps through.
    Image& box = DefaultControls::CreatePanel("DialogueBox", canvas.transform(), kBoxSize, kBoxColor);
    Pin(box.rectTransform(), {0.5f, 0}, {0, kBoxMargin});
    box.raycastTarget = false;
    CanvasGroup& group = box.gameObject().AddComponent<CanvasGroup>();
    // Starts invisible; the opening fade brings alpha to 1 in a quarter of a second.
    group.alpha = 0;
    group.blocksRaycasts = false;
    Text& name = DefaultControls::CreateText("Name", box.transform(), "", kNameSize, {kBoxSize.x - 60, 56},
                                             TextAnchor::MiddleLeft);
    name.fontStyle = FontStyle::Bold;
    name.color = flowui::kGold;
    Pin(name.rectTransform(), {0, 1}, {30, -16});
    // 1500 - 60 leaves 1440 for the text, the same width as the name above it.
    Text& line = DefaultControls::CreateText("Line", box.transform(), "", kLineSize, {kBoxSize.x - 60, 150},
                                             TextAnchor::UpperLeft);
    Pin(line.rectTransform(), {0, 1}, {30, -80});
    Text& hint = DefaultControls::CreateText("Hint", box.transform(), kHintText, 24, {400, 36},
                                             TextAnchor::MiddleRight);
    hint.color = {1, 1, 1, 0.55f};
    Pin(hint.rectTransform(), {1, 0}, {-24, 12});

    manager.nameText = name;
    // The typewriter sits on the line's own text object, so it types there and leaves the name and
    // hint alone.
    manager.typewriter = line.gameObject().AddComponent<Typewriter>();
    manager.invisibleButton = button;
    manager.DialogueBox = BoxFade(box.gameObject(), game::DialogueManager::kOpenTween, 1);
    BoxFade(box.gameObject(), game::DialogueManager::kCloseTween, 0);
    services.AddComponent<DialogueKeys>().button = button;
}
} // namespace content
