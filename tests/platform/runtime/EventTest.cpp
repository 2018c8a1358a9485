#include "tests/support/World.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Event.h"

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
    void Other(int v) { got.push_back(-v); }
};
} // namespace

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
    w.RunFrames(1);
    s.Invoke();
    EXPECT_EQ(calls, 21);
}
