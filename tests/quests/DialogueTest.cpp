// Conversations: typing, the tap that finishes a line before moving on, cues, cameras per line,
// the zone that starts one, and a quest restarted in the middle of one.
#include "tests/quests/QuestFixture.h"

#include "content/Content.h"
#include "content/quests/DialogueBox.h"
#include "core/EventManager.h"
#include "player/CameraManager.h"
#include "player/CharacterAction.h"
#include "player/ControllerInputManager.h"
#include "quests/DialogueManager.h"
#include "quests/DialogueTrigger.h"
#include "quests/TriggerZone.h"

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Prefs.h"
#include "platform/text/Typewriter.h"
#include "platform/ui/Text.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace quests_test
{
namespace
{
constexpr double kSettled = 7.5;

struct Speaker
{
    std::shared_ptr<game::TransformVar> var = std::make_shared<game::TransformVar>();
    Ref<game::CharacterAction> action;
    int waves = 0;

    explicit Speaker(const char* name)
    {
        GameObject& g = GameObject::Create(name);
        action = g.AddComponent<game::CharacterAction>();
        action->actions.push_back({"Wave", {}, {}});
        action->actions.back().onAction.AddListener([this] { ++waves; });
        var->SetValue(g.transform());
    }
};

VirtualCamera& Camera(const char* name)
{
    GameObject& g = GameObject::Create(name);
    VirtualCamera& c = g.AddComponent<VirtualCamera>();
    g.SetActive(false);
    return c;
}

struct TalkWorld : QuestWorld
{
    std::unique_ptr<Speaker> a;
    std::shared_ptr<game::Dialogues> talk = std::make_shared<game::Dialogues>();
    Ref<VirtualCamera> defaultCamera, lineCamera;
    int ends = 0;
    bool openAtEnd = true;

    TalkWorld()
    {
        Load();
        RunFor(kSettled);
        GameObject::Create("Rig").AddComponent<game::CameraManager>().CameraBrain =
            GameObject::Create("Main Camera").AddComponent<CameraBrain>();
        a = std::make_unique<Speaker>("A");
        defaultCamera = Camera("Default");
        lineCamera = Camera("LineCamera");
        talk->DefaultCameraSettings.Focus = *defaultCamera;
        game::Dialogue& first = talk->dialogue.emplace_back();
        first.characterName = "Ann";
        first.character = a->var;
        first.sentences = "Hello <?Wave>there, friend.";
        first.focusCameraSettings.Focus = *lineCamera;
        // No speaker and no camera of its own: Ann's cues, the default camera.
        game::Dialogue& second = talk->dialogue.emplace_back();
        second.characterName = "Ann";
        second.sentences = "<?Wave>Again! <?Shrug>Bye.";
        talk->dialogueEndEvent.AddListener([this] {
            ++ends;
            openAtEnd = Manager().isDialoging || Button();
        });
    }

    game::DialogueManager& Manager() const { return *game::DialogueManager::Instance(); }
    Typewriter& Typing() const { return *Manager().typewriter; }
    static GameObject* Button() { return GameObject::Find(content::hud::kDialogueButton); }
    void Tap() { Click(content::hud::kDialogueButton); }
    static bool Live(const Ref<VirtualCamera>& c) { return c->gameObject().ActiveSelf() && c->priority == 20; }
};
} // namespace

TEST(Dialogue, ATapFinishesTheTypingThenTheNextMovesOn)
{
    TalkWorld w;
    EXPECT_FALSE(TalkWorld::Button()) << "no conversation, no tap button";
    w.Manager().StartDialogue(w.talk);
    w.RunFrames(2);
    ASSERT_TRUE(w.Typing().IsTyping());
    EXPECT_EQ(w.Manager().nameText->text, "Ann");
    EXPECT_TRUE(w.Ui()._isFocused);
    EXPECT_TRUE(TalkWorld::Live(w.lineCamera));
    EXPECT_FALSE(w.defaultCamera->gameObject().ActiveSelf());

    // The tap completes the line and fires the cue it had not reached, without moving on.
    w.Tap();
    EXPECT_FALSE(w.Typing().IsTyping());
    EXPECT_EQ(w.Typing().ShownText(), "Hello there, friend.");
    EXPECT_EQ(w.a->waves, 1);
    EXPECT_EQ(w.Manager().AllDialogues.size(), 1u);

    // The next one shows the second line, on the default camera, with Ann still cueing.
    w.Tap();
    EXPECT_EQ(w.Typing().ShownText(), "Again! Bye.");
    EXPECT_FALSE(w.lineCamera->gameObject().ActiveSelf());
    EXPECT_TRUE(TalkWorld::Live(w.defaultCamera));
    ASSERT_TRUE(w.RunUntil([&] { return !w.Typing().IsTyping(); }, 5));
    EXPECT_EQ(w.a->waves, 2) << "an unknown cue (Shrug) does nothing";

    // Typed out: one tap ends it; the box has started closing when the end event fires.
    w.Tap();
    EXPECT_EQ(w.ends, 1);
    EXPECT_FALSE(w.openAtEnd);
    EXPECT_FALSE(w.defaultCamera->gameObject().ActiveSelf());
    EXPECT_FALSE(w.Ui()._isFocused);
    EXPECT_TRUE(w.Manager()._characterActions.empty());
}

// Entering the zone starts the conversation, again from its first line on every entry; before
// that no camera of it is live.
TEST(DialogueTrigger, EveryEntryStartsTheConversationFromItsFirstLine)
{
    TalkWorld w;
    GameObject& zoneObject = GameObject::Create("TalkZone");
    zoneObject.SetActive(false);
    zoneObject.transform().SetPosition({40, 0, 0});
    BoxCollider& box = zoneObject.AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({4, 4, 4});
    zoneObject.AddComponent<game::TriggerZone>();
    zoneObject.AddComponent<game::DialogueTrigger>().dialogues = w.talk;
    w.defaultCamera->gameObject().SetActive(true);
    zoneObject.SetActive(true);
    w.RunFrames(2);
    EXPECT_FALSE(w.defaultCamera->gameObject().ActiveSelf());

    for (int entry = 0; entry < 2; ++entry)
    {
        w.Hero().SetPosition({40, 1, 0});
        w.RunFrames(3);
        EXPECT_TRUE(w.Manager().isDialoging) << entry;
        EXPECT_EQ(w.Manager().AllDialogues.size(), 1u) << entry;
        w.Tap();
        w.Tap();
        w.Hero().SetPosition({0, 0, 0});
        w.RunFrames(3);
    }
}

// Killed mid-conversation and restarted from the failed panel, the quest comes back with the box
// closed, its button hidden, no conversation camera live and the controls as the quest's start
// sets them.
TEST(Dialogue, AQuestRestartedMidConversationComesBackClosed)
{
    test::World w;
    content::Register(w.engine(), app::Options{});
    Prefs::SetInt("CurrentQuest", 1);
    w.engine().Boot("GamePlay");
    const auto talkZone = [] {
        auto* trigger = FindObjectOfType<game::DialogueTrigger>();
        return trigger ? trigger->GetComponent<game::TriggerZone>() : nullptr;
    };
    const auto manager = [] { return game::DialogueManager::Instance(); };
    ASSERT_TRUE(w.RunUntil([&] { return talkZone() != nullptr; }, 40)) << "the talk task starts";
    game::GameManager::Instance()->SetPlayerPosition(talkZone()->transform());
    ASSERT_TRUE(w.RunUntil([&] { return manager() && manager()->isDialoging; }, 3));
    Input::Script().Click(content::hud::kDialogueButton);
    w.RunFrames(2);
    Input::Script().Click(content::hud::kDialogueButton);
    w.RunFrames(2);
    ASSERT_TRUE(manager()->isDialoging);

    game::EventManager::OnQuestFailedInvoke();
    ASSERT_TRUE(w.RunUntil([] { return GameObject::Find(content::hud::kFailedRestartButton) != nullptr; }, 6));
    // Tapped again while the interstitial that came with the panel still covers it.
    ASSERT_TRUE(w.RunUntil([] {
        if (!GameObject::Find(content::hud::kFailedRestartButton)) return true;
        Input::Script().Click(content::hud::kFailedRestartButton);
        return false;
    }, 30));
    const Ref<game::DialogueManager> before = manager();
    ASSERT_TRUE(w.RunUntil([&] { return !before && talkZone() != nullptr; }, 60)) << "the quest restarts";

    EXPECT_FALSE(manager()->isDialoging);
    EXPECT_FALSE(GameObject::Find(content::hud::kDialogueButton));
    EXPECT_FLOAT_EQ(GameObject::Find(content::hud::kDialogueBox)->GetComponent<CanvasGroup>()->alpha, 0);
    const CameraBrain& brain = *game::CameraManager::Instance()->CameraBrain;
    EXPECT_EQ(brain.ActiveVirtualCamera()->gameObject().Name(), "GameplayCamera");
    for (const auto* camera : FindObjectsOfType<VirtualCamera>())
        for (const char* talkCamera : {"SpeakerCamera", "HeroCamera", "TwoShotCamera"})
            EXPECT_NE(camera->gameObject().Name(), talkCamera);
    EXPECT_FALSE(game::UIManager::Instance()->_isFocused);
    EXPECT_TRUE(FindObjectOfType<game::ControllerInputManager>()->CanControl);
}
} // namespace quests_test
