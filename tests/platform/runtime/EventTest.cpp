/*
 * Covers two kinds of callback list, and the Subscription that ties a handler to the active state
 * of its component. Event registers an owner together with a member function, and that pair is
 * also the key for removal; Signal takes callables, with or without an owner. Invoke runs the
 * handlers before it returns, so the tests compare the collected values right after it.
 */
#include "support/World.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;

namespace
{
struct Listener : Component
{
    std::vector<int> got;
    Event<int>* source = nullptr;
    bool unsubscribeOnCall = false;
    void OnValue(int v)
    {
        got.push_back(v);
        if (unsubscribeOnCall) source->Remove(this, &Listener::OnValue);
    }
    // Negates the value so that the shared list shows which of the two handlers ran.
    void Other(int v) { got.push_back(-v); }
};

// Lives at namespace scope because the member initializer of WhileEnabled names it. It outlasts
// any single World, so a handler left behind would still be counted after its owner is gone.
Event<int> g_bus;

struct WhileEnabled : Component
{
    std::vector<int> got;
    void OnValue(int v) { got.push_back(v); }
    Subscription subscription{this, g_bus, &WhileEnabled::OnValue};
};
} // namespace

TEST(Subscriptions, HoldTheHandlerExactlyWhileTheOwnerIsActive)
{
    World w;
    WhileEnabled* c = nullptr;
    w.LoadScene("A",
                [&]
                {
                    c = &GameObject::Create("c").AddComponent<WhileEnabled>();
                    g_bus.Invoke(1); // built, not woken yet
                });
    g_bus.Invoke(2);
    c->SetEnabled(false);
    g_bus.Invoke(3);
    c->SetEnabled(true);
    c->gameObject().SetActive(false);
    g_bus.Invoke(4);
    c->gameObject().SetActive(true);
    g_bus.Invoke(5);
    // 1 came before waking, 3 while the component was disabled and 4 while its object was
    // inactive, so 2 and 5 remain.
    EXPECT_EQ(c->got, (std::vector{2, 5}));
    EXPECT_EQ(g_bus.Count(), 1u) << "enabling twice subscribes once";
    DestroyImmediate(&c->gameObject());
    EXPECT_EQ(g_bus.Count(), 0u) << "gone with its owner, not just skipped";
}

TEST(Events, AddingTwiceRunsTwiceAndRemoveDropsTheMostRecentPair)
{
    World w;
    Listener* a = nullptr;
    w.LoadScene("A", [&] { a = &GameObject::Create("a").AddComponent<Listener>(); });
    Event<int> e;
    e.Add(a, &Listener::OnValue);
    e.Add(a, &Listener::Other);
    e.Add(a, &Listener::OnValue);
    e.Invoke(1);
    EXPECT_EQ(a->got, (std::vector<int>{1, -1, 1}));
    // The list is OnValue, Other, OnValue. Dropping the last entry leaves 2, -2 for the next
    // raise; dropping the first would give -2, 2.
    e.Remove(a, &Listener::OnValue);
    a->got.clear();
    e.Invoke(2);
    EXPECT_EQ(a->got, (std::vector<int>{2, -2})) << "the earlier registration stays, in its place";
}

TEST(Events, RaiseCallsASnapshotSoChangesDuringTheRaiseApplyToTheNextOne)
{
    World w;
    Listener *a = nullptr, *b = nullptr;
    w.LoadScene("A", [&] {
        a = &GameObject::Create("a").AddComponent<Listener>();
        b = &GameObject::Create("b").AddComponent<Listener>();
    });
    Event<int> e;
    a->source = &e;
    a->unsubscribeOnCall = true;
    e.Add(a, &Listener::OnValue);
    e.Add(b, &Listener::OnValue);
    // During this raise a removes itself, yet b, which comes after it, must still be called.
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(a->got, (std::vector<int>{1}));
    EXPECT_EQ(b->got, (std::vector<int>{1, 2}));
}

TEST(Events, HandlersOfDestroyedOwnersAreNeverCalled)
{
    World w;
    Listener* a = nullptr;
    w.LoadScene("A", [&] { a = &GameObject::Create("a").AddComponent<Listener>(); });
    Event<int> e;
    e.Add(a, &Listener::OnValue);
    DestroyImmediate(&a->gameObject());
    EXPECT_NO_THROW(e.Invoke(3)); // would touch freed memory if it called the handler
    EXPECT_EQ(e.Count(), 0u);
}

TEST(Signals, AStatefulListenerKeepsItsStateAcrossRaises)
{
    World w;
    Signal<> s;
    std::vector<int> seen;
    // The counter lives inside the callable, so the stored one has to be run: calling a fresh copy
    // on each raise would give 1, 1.
    s.AddListener([&seen, n = 0]() mutable { seen.push_back(++n); });
    s.Invoke();
    s.Invoke();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(Signals, ListenersBoundToAnOwnerDieWithIt)
{
    World w;
    GameObject* owner = nullptr;
    w.LoadScene("A", [&] { owner = &GameObject::Create("owner"); });
    Signal<> s;
    int calls = 0;
    s.AddListener(owner, [&] { ++calls; });
    s.AddListener([&] { calls += 10; });
    s.Invoke();
    Destroy(owner);
    // Destroy is deferred to the end of the frame, so the owner is not gone until one has run.
    w.RunFrames(1);
    s.Invoke();
    // The first raise adds 1 + 10, the second just the 10 of the listener without an owner.
    EXPECT_EQ(calls, 21);
}
