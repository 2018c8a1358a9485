// Walks over components and children (wake, enable, disable, destroy, scene unload) while callbacks
// add and destroy what is being walked.
#include "tests/platform/runtime/Recorder.h"
#include "support/World.h"

#include "platform/runtime/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace
{
// An object with recorders a, b and c; `setup` gives them their actions before the scene wakes.
struct ThreeComponents
{
    GameObject* object = nullptr;
    // The pointers are null until the load callback adds the components, so `setup` may run only
    // after all three have been assigned.
    Recorder *a = nullptr, *b = nullptr, *c = nullptr;
};
} // namespace

// Each case runs one action inside an Awake and compares the whole journal, so a skipped, repeated
// or reordered callback fails as surely as a missing one. The cases show that Awake and OnEnable
// run back to back per component, not as two passes over the object.
TEST(Traversal, WakeReachesEveryComponentThatStillExistsWhateverAwakeDestroys)
{
    struct Case
    {
        const char* what;
        std::function<void(ThreeComponents&)> setup;
        std::vector<std::string> journal;
    };
    // What a destroyed component still receives depends on how far it got. Destroyed in its own
    // Awake, a gets OnDestroy but no OnEnable or OnDisable; b, destroyed before its Awake, gets
    // nothing; a, already enabled, gets OnDisable and then OnDestroy.
    const Case cases[] = {
        {"a destroys itself",
         [](ThreeComponents& t) { t.a->onAwake = [](Recorder& r) { DestroyImmediate(&r); }; },
         {"a.Awake", "a.OnDestroy", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}},
        {"a destroys b, which never wakes",
         [](ThreeComponents& t) { t.a->onAwake = [b = t.b](Recorder&) { DestroyImmediate(b); }; },
         {"a.Awake", "a.OnEnable", "c.Awake", "c.OnEnable"}},
        {"b destroys a, already awake and enabled",
         [](ThreeComponents& t) { t.b->onAwake = [a = t.a](Recorder&) { DestroyImmediate(a); }; },
         {"a.Awake", "a.OnEnable", "b.Awake", "a.OnDisable", "a.OnDestroy", "b.OnEnable", "c.Awake", "c.OnEnable"}},
        {"a adds a component, which wakes once, at once",
         [](ThreeComponents& t)
         {
             // The new component wakes inside AddComponent, so its two entries come between
             // a.Awake and a.OnEnable. The walk must not wake it a second time when it gets to the
             // end of the list.
             t.a->onAwake = [](Recorder& r)
             { r.gameObject().AddComponent<Recorder>(r.journal, "added"); };
         },
         {"a.Awake", "added.Awake", "added.OnEnable", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake",
          "c.OnEnable"}},
    };
    for (const Case& c : cases)
    {
        World w;
        auto j = NewJournal();
        w.LoadScene("A",
                    [&]
                    {
                        ThreeComponents t;
                        t.object = &GameObject::Create("object");
                        t.a = &t.object->AddComponent<Recorder>(j, "a");
                        t.b = &t.object->AddComponent<Recorder>(j, "b");
                        t.c = &t.object->AddComponent<Recorder>(j, "c");
                        // Actions copy the pointers they need out of `t`, because `t` is gone by
                        // the time the scene wakes.
                        c.setup(t);
                    });
        EXPECT_THAT(*j, ElementsAreArray(c.journal)) << c.what;
    }
}

TEST(Traversal, ActivationWakesTheNextSiblingOfAChildThatDestroysItself)
{
    World w;
    auto j = NewJournal();
    GameObject* parent = nullptr;
    w.LoadScene("A",
                [&]
                {
                    parent = &GameObject::Create("parent");
                    // The parent is switched off before the children exist, so loading the scene
                    // wakes none of them and the walk under test starts at SetActive(true).
                    parent->SetActive(false);
                    for (const char* name : {"first", "second", "third"})
                        GameObject::Create(name, parent->transform()).AddComponent<Recorder>(j, name);
                    parent->transform().GetChild(0).GetComponent<Recorder>()->onAwake = [](Recorder& r)
                    { DestroyImmediate(&r.gameObject()); };
                });
    EXPECT_TRUE(j->empty());
    parent->SetActive(true);
    EXPECT_THAT(*j, ElementsAre("first.Awake", "first.OnDestroy", "second.Awake", "second.OnEnable",
                                "third.Awake", "third.OnEnable"));
    // The destroyed child has left the parent's list already, which shifts its siblings down
    // during the walk; a plain index would have stepped over "second".
    EXPECT_EQ(parent->ChildCount(), 2u);
}

TEST(Traversal, DisableAndDestroyWalksSurviveCallbacksThatDestroySiblings)
{
    World w;
    auto j = NewJournal();
    GameObject* root = nullptr;
    w.LoadScene("A",
                [&]
                {
                    root = &GameObject::Create("root");
                    auto& a = root->AddComponent<Recorder>(j, "a");
                    auto& b = root->AddComponent<Recorder>(j, "b");
                    root->AddComponent<Recorder>(j, "c");
                    // Destroying b from a's OnDisable removes the component the walk would visit
                    // next.
                    a.onDisable = [&b](Recorder&) { DestroyImmediate(&b); };
                    auto& left = GameObject::Create("left", root->transform()).AddComponent<Recorder>(j, "left");
                    auto& right = GameObject::Create("right", root->transform()).AddComponent<Recorder>(j, "right");
                    left.onDestroy = [&right](Recorder&) { DestroyImmediate(&right.gameObject()); };
                });
    j->clear();
    root->SetActive(false);
    // The entries for b are nested in a's callback, and the walk resumes at c without disabling b
    // again. The object's own components go before its children.
    EXPECT_THAT(*j, ElementsAre("a.OnDisable", "b.OnDisable", "b.OnDestroy", "c.OnDisable", "left.OnDisable",
                                "right.OnDisable"));
    j->clear();
    DestroyImmediate(root);
    // No OnDisable appears, since root was already inactive. Destruction takes children before the
    // object's own components, the reverse of disabling, and "right" is destroyed once, from
    // within left's callback.
    EXPECT_THAT(*j, ElementsAre("left.OnDestroy", "right.OnDestroy", "a.OnDestroy", "c.OnDestroy"));
}

TEST(Traversal, UnloadingASceneSurvivesARootThatDestroysAnotherRoot)
{
    World w;
    auto j = NewJournal();
    w.LoadScene("A",
                [&]
                {
                    auto& first = GameObject::Create("first").AddComponent<Recorder>(j, "first");
                    auto& second = GameObject::Create("second").AddComponent<Recorder>(j, "second");
                    GameObject::Create("third").AddComponent<Recorder>(j, "third");
                    first.onDisable = [&second](Recorder&) { DestroyImmediate(&second.gameObject()); };
                });
    j->clear();
    // Loading B unloads A, which starts the walk over A's roots.
    w.LoadScene("B", [] {});
    // Unloading disables the roots first and destroys them in a second pass. "second" gets both
    // calls early, inside first's OnDisable, and neither pass visits it again.
    EXPECT_THAT(*j, ElementsAre("first.OnDisable", "second.OnDisable", "second.OnDestroy", "third.OnDisable",
                                "first.OnDestroy", "third.OnDestroy"));
}
