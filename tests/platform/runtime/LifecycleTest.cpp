/*
 * Pins down the order in which objects wake, start, update and die, and what lookups and
 * references return along the way. Recorder components write their callbacks into a shared journal
 * as "name.Callback" and count their updates, so a test builds a scene, steps frames and compares
 * the journal. Scene building defers waking until the callback given to LoadScene has finished,
 * whereas Start waits for the next frame. The tests clear the journal between stages when they
 * want to see the new entries alone.
 */
#include "tests/platform/runtime/Recorder.h"
#include "support/World.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Time.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

using namespace platform;
using namespace platform::test;
using ::testing::ElementsAre;

TEST(Lifecycle, SceneBuildWakesDepthFirstComponentByComponentAfterTheWholeTreeExists)
{
    World w;
    auto j = NewJournal();
    w.LoadScene("A", [&] {
        auto& root = GameObject::Create("root");
        root.AddComponent<Recorder>(j, "root1");
        root.AddComponent<Recorder>(j, "root2");
        auto& child = GameObject::Create("child", root.transform());
        child.AddComponent<Recorder>(j, "child");
        GameObject::Create("second").AddComponent<Recorder>(j, "second");
        // Nothing wakes while the scene is being built.
        EXPECT_TRUE(j->empty());
    });
    // Awake and OnEnable come as a pair for one component before the next is touched, and root's
    // child goes ahead of the later root object "second".
    EXPECT_THAT(*j, ElementsAre("root1.Awake", "root1.OnEnable", "root2.Awake", "root2.OnEnable", "child.Awake",
                                "child.OnEnable", "second.Awake", "second.OnEnable"));
    j->clear();
    w.RunFrames(1);
    EXPECT_THAT(*j, ElementsAre("root1.Start", "root2.Start", "child.Start", "second.Start"));
}

TEST(Lifecycle, DisabledComponentAwakesButNeitherEnablesNorStartsUntilEnabled)
{
    World w;
    auto j = NewJournal();
    Recorder* r = nullptr;
    w.LoadScene("A", [&] {
        r = &GameObject::Create("a").AddComponent<Recorder>(j, "r");
        // Switched off during the build, before anything has woken, so OnEnable has had no chance
        // to run.
        r->SetEnabled(false);
    });
    w.RunFrames(2);
    EXPECT_THAT(*j, ElementsAre("r.Awake"));
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    w.RunFrames(1);
    EXPECT_THAT(*j, ElementsAre("r.Awake", "r.OnEnable", "r.Start"));
    // Start and the first update fall in the same frame.
    EXPECT_EQ(r->updates, 1);
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivationAndDeactivationDisablesTheSubtree)
{
    World w;
    auto j = NewJournal();
    GameObject* parent = nullptr;
    w.LoadScene("A", [&] {
        parent = &GameObject::Create("parent");
        parent->AddComponent<Recorder>(j, "p");
        GameObject::Create("child", parent->transform()).AddComponent<Recorder>(j, "c");
        // Deactivating the parent during the build holds back the child as well, and even Awake
        // waits for the activation.
        parent->SetActive(false);
    });
    EXPECT_TRUE(j->empty());
    parent->SetActive(true);
    EXPECT_THAT(*j, ElementsAre("p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"));
    j->clear();
    parent->SetActive(false);
    EXPECT_THAT(*j, ElementsAre("p.OnDisable", "c.OnDisable"));
    j->clear();
    parent->SetActive(true);
    EXPECT_THAT(*j, ElementsAre("p.OnEnable", "c.OnEnable")); // Awake only once
}

TEST(Lifecycle, StartRunsBeforeTheFirstFixedUpdateOfAFrame)
{
    World w;
    auto j = NewJournal();
    Recorder* r = nullptr;
    w.LoadScene("A", [&] { r = &GameObject::Create("a").AddComponent<Recorder>(j, "r"); });
    struct Probe : Component
    {
        Recorder* r;
        int fixedBeforeStart = -1;
        explicit Probe(Recorder* rec) : r(rec) {}
        void FixedUpdate() override
        {
            // Keeps the journal length seen by the first FixedUpdate alone; -1 means that none has
            // run yet. A length of 2 would mean that Recorder's Start came too late.
            if (fixedBeforeStart < 0) fixedBeforeStart = static_cast<int>(r->journal->size());
        }
    };
    auto& probe = GameObject::Create("p").AddComponent<Probe>(r);
    w.RunFrames(1);
    // Both were pending; Start of each ran before the step's FixedUpdate calls.
    EXPECT_EQ(probe.fixedBeforeStart, 3); // Awake, OnEnable, Start
    EXPECT_EQ(r->fixedUpdates, 1);
}

TEST(Lifecycle, DestroyTakesEffectAtEndOfFrameAndRefsReadEmpty)
{
    World w;
    auto j = NewJournal();
    Ref<Recorder> ref;
    GameObject* go = nullptr;
    w.LoadScene("A", [&] {
        go = &GameObject::Create("a");
        ref = &go->AddComponent<Recorder>(j, "r");
    });
    Ref<GameObject> goRef(go);
    Destroy(go);
    EXPECT_TRUE(ref); // still alive until the end of the frame
    w.RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    // Start is in the list although Destroy was called before the first frame: a doomed object
    // still lives through that frame in full.
    EXPECT_THAT(*j, ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.OnDisable", "r.OnDestroy"));
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
}

TEST(Lifecycle, DestroyWithDelayFollowsGameTime)
{
    World w;
    GameObject* go = nullptr;
    w.LoadScene("A", [&] { go = &GameObject::Create("a"); });
    Ref<GameObject> ref(go);
    Destroy(go, 1.0f);
    w.RunFor(0.9);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0);
    w.RunFor(2);
    EXPECT_TRUE(ref) << "a paused game must not run the delay";
    Time::SetTimeScale(1);
    // Game time stood at 0.9 s during the pause, so this brings it to about 1.1 s, past the 1.0 s
    // delay.
    w.RunFor(0.2);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, InstantiateBuildsTheWholeTreeThenWakesBeforeReturning)
{
    World w;
    w.LoadScene("A", [] {});
    struct Finder : Component
    {
        bool sawChild = false;
        void Awake() override { sawChild = transform().Find("Child") != nullptr; }
    };
    Template<Finder> t("Thing", [] () -> Finder& {
        auto& root = GameObject::Create("Thing");
        auto& f = root.AddComponent<Finder>();
        // Added after the component on purpose: if Awake ran inside AddComponent, Finder would not
        // see this child.
        GameObject::Create("Child", root.transform());
        return f;
    });
    Finder& f = Instantiate(t, {1, 2, 3}, math::Identity());
    EXPECT_TRUE(f.sawChild);
    EXPECT_EQ(f.transform().Position(), Vector3(1, 2, 3));
}

TEST(Lifecycle, FindObjectOfTypeSkipsInactiveObjectsButNotDisabledComponents)
{
    World w;
    auto j = NewJournal();
    Recorder* disabled = nullptr;
    w.LoadScene("A", [&] {
        auto& off = GameObject::Create("off");
        off.AddComponent<Recorder>(j, "off");
        // The inactive object was created first, so a search that failed to skip it would not
        // return "on".
        off.SetActive(false);
        disabled = &GameObject::Create("on").AddComponent<Recorder>(j, "on");
        disabled->SetEnabled(false);
    });
    EXPECT_EQ(FindObjectOfType<Recorder>(), disabled);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
}

TEST(Lifecycle, ComponentLookupsFollowAddsAndDestroys)
{
    World w;
    auto j = NewJournal();
    GameObject* go = nullptr;
    w.LoadScene("A", [&] { go = &GameObject::Create("a"); });
    // Asked and answered "none" first, so a kept answer would be stale after each change.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    Recorder& first = go->AddComponent<Recorder>(j, "first");
    EXPECT_EQ(go->GetComponent<Recorder>(), &first);
    Recorder& second = go->AddComponent<Recorder>(j, "second");
    // Asking for the base type matches the transform, which comes ahead of the recorders.
    EXPECT_EQ(go->GetComponent<Component>(), &go->transform());
    Destroy(&first);
    w.RunFrames(1);
    EXPECT_EQ(go->GetComponent<Recorder>(), &second);
    // Inside its own OnDestroy a component is no longer found.
    Recorder* seen = &second;
    // seen starts out non-null, so the nullptr expected below also proves that this hook ran.
    second.onDestroy = [&](Recorder& r) { seen = r.GetComponent<Recorder>(); };
    DestroyImmediate(&second);
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

TEST(Lifecycle, PhysicsStepsFollowScaledTimeAndStopAtTimeScaleZero)
{
    World w; // 0.02 s frames
    Recorder* r = nullptr;
    w.LoadScene("A", [&] { r = &GameObject::Create("a").AddComponent<Recorder>(NewJournal(), "r"); });
    Time::SetFixedDeltaTime(0.04f);
    // Ten frames of 0.02 s make 0.2 s, which holds five steps of 0.04 s. Frame updates do not
    // depend on the step and keep counting at time scale zero.
    w.RunFrames(10);
    EXPECT_EQ(r->fixedUpdates, 5);
    EXPECT_EQ(r->updates, 10);
    Time::SetTimeScale(0);
    w.RunFrames(10);
    EXPECT_EQ(r->fixedUpdates, 5);
    EXPECT_EQ(r->updates, 20);
}

TEST(Lifecycle, QuittingDestroysEveryObject)
{
    // Created before the World so that the journal can still be read once the World and its
    // objects are gone.
    auto j = NewJournal();
    {
        World w;
        w.LoadScene("A", [&] { GameObject::Create("a").AddComponent<Recorder>(j, "r"); });
    }
    EXPECT_EQ(j->back(), "r.OnDestroy");
}
