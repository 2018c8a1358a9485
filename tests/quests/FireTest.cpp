// Fire fighting: outbreaks one after another, the extinguishing sequence through the hero's
// interaction system and animation relay, and each fire counted once.
#include "tests/quests/QuestFixture.h"

#include "player/AnimationEventListener.h"
#include "player/AnimationEventTriggers.h"
#include "player/CameraFocus.h"
#include "player/CameraManager.h"
#include "player/ControllerInputManager.h"
#include "player/PlayerInteractSystem.h"
#include "quests/FireBlast.h"
#include "quests/FireBlastTask.h"
#include "quests/QuestUI.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/hud/HUDNavigationElement.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/text/Typewriter.h"

#include <gtest/gtest.h>

namespace quests_test
{
namespace
{
// Plays a fire-fighting quest through the hero's interaction system and checks when fires start
// and how they are counted. `FireQuest` builds the hero's components and the fires, and ties each
// fire's `ExtinguishFire` to a named animation event. `Fires` loads that quest, adds a camera rig
// and notes the game time at which the task began. Pressing interact makes a fire's triggers the
// relay's current ones, and the event sent to the relay then puts that fire out. The order
// therefore matters: outbreak, interact, blast, event.
constexpr int kInteractable = 10;
constexpr const char* kBlastEvent = "Extinguish";

// Fires are 12 apart, at x 20, 32 and so on, so with an interaction range of 2 a hero beside one
// cannot reach the next.
Vector3 FireAt(int i) { return {20.0f + 12.0f * static_cast<float>(i), 0, 30}; }

std::shared_ptr<AnimatorController> HeroController()
{
    // Created once and reused by every hero in these tests. It holds state names without clips,
    // which is why the tests send the blast event themselves.
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("Hero");
        AnimatorControllerLayer& layer = c->AddLayer("Base");
        for (const char* state : {"Idle", "FireBlastLoop", "FireBlast"}) layer.AddState(state);
        return c;
    }();
    return controller;
}

/// A quest of one fire task with `count` fires in a row; the hero gets the interaction system,
/// the input manager that presses "Interact", an animator and the animation-event relay.
game::Quest& FireQuest(GameObject& hero, int count)
{
    auto& system = hero.AddComponent<game::PlayerInteractSystem>();
    system.interactionMask = 1 << kInteractable;
    system.interactionRange = 2;
    hero.AddComponent<game::ControllerInputManager>();
    hero.AddComponent<Animator>(HeroController());
    hero.AddComponent<game::AnimationEventListener>();

    GameObject& q = GameObject::Create("Fires");
    auto& quest = q.AddComponent<game::Quest>();
    quest.playerInitPosition = GameObject::Create("Start", q.transform()).transform();
    GameObject& t = GameObject::Create("PutThemOut", q.transform());
    auto& task = t.AddComponent<game::FireBlastTask>();
    task.taskDescription = "Put out the fires";
    for (int i = 0; i < count; ++i)
    {
        GameObject& f = GameObject::Create("Fire" + std::to_string(i), t.transform());
        f.transform().SetPosition(FireAt(i));
        f.AddComponent<SphereCollider>().SetIsTrigger(true);
        auto& fire = f.AddComponent<game::FireBlast>();
        fire.canInteract = true;
        // Walks over the addresses of the three effect fields, so each one gets a particle system
        // of its own.
        for (auto* slot : {&fire.bigBlast, &fire.wildFire, &fire.dustBlast})
        {
            GameObject& effect = GameObject::Create("Effect", f.transform());
            auto& p = effect.AddComponent<ParticleSystem>();
            // Without this an effect could be playing from the start, and `Burning` would report a
            // fire before its outbreak.
            p.playOnAwake = false;
            *slot = p;
        }
        fire.playerPosition = GameObject::Create("Stand", f.transform()).transform();
        // Local to the fire: for fire 0 at (20, 0, 30) the hero is to stand at (20, 0, 27).
        fire.playerPosition->SetLocalPosition({0, 0, -3});
        GameObject& shot = GameObject::Create("Shot", f.transform());
        fire.extinguishFocus = shot.AddComponent<game::CameraFocus>();
        fire.extinguishFocus->virtualCameraFocus =
            GameObject::Create("ShotCamera", shot.transform()).AddComponent<VirtualCamera>();
        fire.hud = GameObject::Create("Marker", f.transform()).AddComponent<HUDNavigationElement>();
        // The triggers sit on the fire's own object, so an event reaches this fire only while the
        // relay holds this component. The name must equal the one the tests pass to
        // `EventTrigger`.
        auto& triggers = f.AddComponent<game::AnimationEventTriggers>();
        auto& callback = triggers.AnimationCallBacks.emplace_back();
        callback.EventCallBack = kBlastEvent;
        callback.OnEventCallBack.AddListener(&fire, &game::FireBlast::ExtinguishFire);
        task.fire.emplace_back(fire);
    }
    q.SetActive(false);
    return quest;
}

struct Fires : QuestWorld
{
    game::Quest* quest = nullptr;
    double startedAt = 0;

    explicit Fires(int count)
    {
        Load([this, count] {
            quest = &FireQuest(Hero().gameObject(), count);
            return std::vector<game::Quest*>{quest};
        });
        // Added after loading, since the extinguishing shot needs a camera manager with a brain
        // before the hero first interacts.
        GameObject::Create("Rig").AddComponent<game::CameraManager>().CameraBrain =
            GameObject::Create("Main Camera").AddComponent<CameraBrain>();
        // The task's Quest being set is taken as its start, and the game time read right after it
        // is the zero point for the outbreak times.
        EXPECT_TRUE(RunUntil([&] { return static_cast<bool>(Task().Quest); }, 6));
        startedAt = Time::GameTime();
    }
    game::FireBlastTask& Task() const { return *quest->GetComponentInChildren<game::FireBlastTask>(true); }
    game::FireBlast& Fire(int i) const { return *Task().fire[static_cast<size_t>(i)]; }
    bool Burning(int i) const { return Fire(i).wildFire->IsPlaying(); }
    game::AnimationEventListener& Relay() const { return *Hero().gameObject().GetComponent<game::AnimationEventListener>(); }
    Animator& HeroAnimator() const { return *Hero().gameObject().GetComponent<Animator>(); }
    std::string Line() const { return Task().QuestUI->typewriter->ShownText(); }

    /// Walks up to the fire and presses interact, as the player does.
    void Interact(int i)
    {
        // Stands 1 unit away, within the range of 2. The frames before the press let the
        // interaction system notice the fire, and those after it let the press take effect.
        Hero().SetPosition(FireAt(i) + Vector3(1, 0, 0));
        RunFrames(3);
        Input::Script().Press("Interact");
        RunFrames(2);
    }
};
} // namespace

TEST(FireBlastTask, MarkersShowAtTheStartAndFiresBreakOutFromTwoSecondsOneASecond)
{
    Fires w(3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(w.Fire(i).hud->gameObject().ActiveSelf()) << i;
        EXPECT_FALSE(w.Burning(i)) << i;
    }
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(w.RunUntil([&] { return w.Burning(i); }, 6)) << i;
        // Expects 2, 3 and 4 s for the three fires. A fire that started too early fails as well:
        // its wait returns at once, with a time below the expected one.
        EXPECT_NEAR(Time::GameTime() - w.startedAt, 2.0 + i, 0.05) << i;
        EXPECT_TRUE(w.Fire(i).bigBlast->IsPlaying()) << i;
    }
}

// The sequence: the hero placed to fight the fire, gathering power, the blast 3 s later; its
// animation event puts the fire out through the relay. After that neither a second press of
// interact nor a second event can count the same fire.
TEST(FireBlastTask, EachFireCountsOnceAndTheLastCompletesTheTask)
{
    Fires w(2);
    // Waits for the last outbreak and for the quest line, because `Line` dereferences QuestUI and
    // the later steps need both fires burning.
    ASSERT_TRUE(w.RunUntil([&] { return w.Burning(1) && static_cast<bool>(w.Task().QuestUI); }, 10));
    EXPECT_EQ(w.Line(), "Put out the fires 2/0");

    w.Interact(0);
    game::FireBlast& fire = w.Fire(0);
    EXPECT_FALSE(fire.Collider->Enabled());
    EXPECT_EQ(w.Relay().m_CurrentTrigger.Get(), fire.GetComponent<game::AnimationEventTriggers>());
    EXPECT_TRUE(w.HeroAnimator().GetCurrentAnimatorStateInfo(0).IsName("FireBlastLoop"));
    // Exact equality is meant: the hero is placed on the stand point, not walked towards it.
    EXPECT_EQ(w.Hero().Position(), fire.playerPosition->Position());
    EXPECT_TRUE(w.Ui()._isFocused) << "the shot takes the controls";
    // The blast is due 3 s after the interaction; the extra 0.1 s allows for the frames around it.
    w.RunFor(3.1);
    EXPECT_TRUE(w.HeroAnimator().GetCurrentAnimatorStateInfo(0).IsName("FireBlast"));

    w.Relay().EventTrigger(kBlastEvent);
    EXPECT_FALSE(w.Burning(0));
    EXPECT_TRUE(fire.dustBlast->IsPlaying());
    EXPECT_FALSE(fire.hud->gameObject().ActiveSelf());
    // With no current trigger, a repeated event has no fire to reach.
    EXPECT_FALSE(w.Relay().m_CurrentTrigger);
    EXPECT_EQ(w.Task()._numberOfFireExtinguish, 1);
    // The count is right at once, but the shot needs frames to end before the controls and its
    // object can be checked.
    w.RunFrames(2);
    EXPECT_FALSE(w.Ui()._isFocused) << "the shot ends with the fire";
    EXPECT_FALSE(fire.extinguishFocus->gameObject().ActiveSelf());

    // Two ways to count a fire twice: repeating the event, and walking back to press interact
    // again. Both must leave the count at 1 and the relay empty.
    const std::function<void()> again[] = {
        [&] { w.Relay().EventTrigger(kBlastEvent); },
        [&] { w.Interact(0); },
    };
    for (const auto& attempt : again)
    {
        attempt();
        EXPECT_EQ(w.Task()._numberOfFireExtinguish, 1);
        EXPECT_FALSE(w.Relay().m_CurrentTrigger);
    }
    EXPECT_TRUE(w.RunUntil([&] { return w.Line() == "Put out the fires 2/1"; }, 3));
    EXPECT_FALSE(w.Task().IsCompleted);

    w.Interact(1);
    w.RunFor(3.1);
    w.Relay().EventTrigger(kBlastEvent);
    EXPECT_TRUE(w.Task().IsCompleted);
    // This number is down to 0 while the line still shows 2 as the total, so the total in the text
    // cannot be read from it at this point.
    EXPECT_EQ(w.Task()._numberOfFire, 0);
    EXPECT_EQ(w.Line(), "Put out the fires 2/2") << "the counter is shown before the task completes";
}
} // namespace quests_test
