/*
 * Checks how named events and actions reach their callbacks, and how an IK rig records its
 * target's resting place. Animation events arrive as a message on the hero's object, and the
 * listener there looks the name up in whichever table is currently plugged in. Character actions
 * search their own list and run each match, while the event table stops at the first. Callbacks
 * write to a list or to counters, so the tests see which entries ran and how often.
 */
#include "support/World.h"

#include "player/AnimationEventListener.h"
#include "player/AnimationEventTriggers.h"
#include "player/CharacterAction.h"
#include "player/IkRigData.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using namespace platform::test;
using namespace game;

namespace
{
// The table sits on a child object and is not yet plugged into the listener; a test that needs it
// does that itself.
struct EventFixture
{
    World w;
    Ref<AnimationEventListener> listener;
    Ref<AnimationEventTriggers> triggers;
    std::vector<std::string> calls;

    EventFixture()
    {
        w.LoadScene("Events", [&] {
            auto& hero = GameObject::Create("Hero");
            listener = hero.AddComponent<AnimationEventListener>();
            auto& ability = GameObject::Create("Ability", hero.transform());
            triggers = ability.AddComponent<AnimationEventTriggers>();
            // Two equal names test which entry wins, and the lower-case one tests that case
            // matters.
            for (const char* name : {"Slam", "Slam", "slam"})
            {
                AnimationEvents& e = triggers->AnimationCallBacks.emplace_back();
                e.EventCallBack = name;
                // The size after adding numbers the entries from 1, giving Slam1, Slam2 and slam3.
                const std::string tag = name + std::to_string(triggers->AnimationCallBacks.size());
                e.OnEventCallBack.AddListener([this, tag] { calls.push_back(tag); });
            }
        });
    }
    // Goes through the object by method name, the same name the clip's event uses below.
    void Send(const char* event) { listener->gameObject().SendMessage("EventTrigger", event); }
};
} // namespace

TEST(AnimationEvents, WithNoTablePluggedInAnEventDoesNothing)
{
    EventFixture f;
    f.Send("Slam");
    EXPECT_TRUE(f.calls.empty());
}

TEST(AnimationEvents, ThePluggedTableRunsOnlyTheFirstExactMatch)
{
    EventFixture f;
    f.listener->m_CurrentTrigger = f.triggers;
    f.Send("Slam");
    // Slam2 has the same name but must not run.
    EXPECT_EQ(f.calls, std::vector<std::string>{"Slam1"});
    f.calls.clear();
    f.Send("slam");
    EXPECT_EQ(f.calls, std::vector<std::string>{"slam3"}) << "names compare case-sensitively";
    f.calls.clear();
    f.Send("Unknown");
    // Unplugging the table silences a name that worked before; the unknown name above was ignored
    // as well.
    f.listener->m_CurrentTrigger = {};
    f.Send("Slam");
    EXPECT_TRUE(f.calls.empty());
}

TEST(AnimationEvents, AClipsEventReachesTheListenerOnTheAnimatorsObject)
{
    EventFixture f;
    auto controller = std::make_shared<AnimatorController>("Events");
    auto clip = std::make_shared<AnimationClip>("Punch", 0.5f, false);
    // The method name comes first, then its argument, matching what Send passes by hand.
    clip->AddEvent(0.1f, "EventTrigger", "Slam");
    controller->AddLayer("Base").AddState("Punch", clip);
    f.listener->gameObject().AddComponent<Animator>(controller);
    f.listener->m_CurrentTrigger = f.triggers;
    // Past the event at 0.1 seconds but short of the clip's end at 0.5, so it is reached once.
    f.w.RunFor(0.3);
    EXPECT_EQ(f.calls, std::vector<std::string>{"Slam1"});
}

TEST(CharacterAction, EveryMatchingEntryPlaysItsStateAndRaisesItsEvent)
{
    World w;
    Ref<CharacterAction> actor;
    Ref<Animator> animator;
    int waves = 0, nods = 0;
    w.LoadScene("Actor", [&] {
        auto& go = GameObject::Create("Speaker");
        auto controller = std::make_shared<AnimatorController>("Speaker");
        auto& layer = controller->AddLayer("Base");
        // DefaultBody is added first and is the state the animator starts in, as the check after
        // the unknown action shows.
        for (const char* s : {"DefaultBody", "Wave", "Nod"})
            layer.AddState(s, std::make_shared<AnimationClip>(s, 1.0f, true));
        animator = go.AddComponent<Animator>(controller);
        actor = go.AddComponent<CharacterAction>();
        for (const char* name : {"Wave", "Nod", "Wave"})
        {
            CharacterActionData& a = actor->actions.emplace_back();
            a.action = name;
            // Whether the entry is a wave is settled here and stored by value; the counters are
            // captured by reference.
            a.onAction.AddListener([&, wave = std::string(name) == "Wave"] { ++(wave ? waves : nods); });
        }
    });
    w.RunFrames(1);
    actor->DoAction("Shrug");
    w.RunFrames(1);
    EXPECT_EQ(waves + nods, 0);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("DefaultBody"));

    actor->DoAction("Wave");
    // The events fire inside DoAction, before any frame runs.
    EXPECT_EQ(waves, 2) << "entries are not de-duplicated";
    EXPECT_EQ(nods, 0);
    // Gives the animator time to arrive in the new state before it is asked.
    w.RunFor(0.5);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Wave"));
}

TEST(IkRigData, TheRestingMarkerIsNamedAfterTheTargetAndSitsWhereItWasUnderTheSameParent)
{
    World w;
    IkRigData rig;
    Ref<Transform> head;
    w.LoadScene("Rig", [&] {
        auto& enemy = GameObject::Create("Enemy");
        enemy.transform().SetPosition({3, 0, 4});
        auto& target = GameObject::Create("HeadAimTarget", enemy.transform());
        // The enemy is away from the origin, so the target's world position (3, 1.7, 6) differs
        // from its local one and a mix-up would show.
        target.transform().SetLocalPosition({0, 1.7f, 2});
        rig.TargetTransform = target.transform();
        head = target.transform();
    });
    rig.CreateDefaultPositionTransform();
    ASSERT_TRUE(rig.defaultPositionTransform);
    Transform& marker = *rig.defaultPositionTransform;
    EXPECT_EQ(marker.gameObject().Name(), "HeadAimTargetRef");
    // Sharing the parent lets the marker follow the enemy while keeping the target's original
    // local place.
    EXPECT_EQ(marker.Parent(), head->Parent());
    EXPECT_EQ(marker.LocalPosition(), Vector3(0, 1.7f, 2));
    // The marker stays put when the target moves on.
    head->SetLocalPosition({1, 1, 1});
    EXPECT_EQ(marker.LocalPosition(), Vector3(0, 1.7f, 2));
}

TEST(IkRigData, WithoutATargetItComplainsAndMakesNoMarker)
{
    World w;
    // An empty scene is enough, as the rig is a plain object with no target.
    w.LoadScene("Rig", [] {});
    IkRigData rig;
    rig.CreateDefaultPositionTransform();
    EXPECT_FALSE(rig.defaultPositionTransform);
    // Matches the full message, colour tags included, and expects it once.
    EXPECT_EQ(w.Log().Count("<color=red>Please Assign Target Transform to IkRigData</color>"), 1u);
}
