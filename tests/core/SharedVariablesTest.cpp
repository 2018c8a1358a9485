/*
 * Covers state shared between components through common objects: a variable that holds a transform
 * and announces changes, a publisher that fills it, a listener that relays it, a set of enabled
 * members and an event with registered listeners. Objects are wired inside the LoadScene builder,
 * and enabling takes place after the builder returns, so fields assigned right after AddComponent
 * are in place by then. The tests then switch, change or destroy objects and compare what was
 * recorded.
 */
#include "support/World.h"

#include "core/GameEvent.h"
#include "core/GameEventListener.h"
#include "core/RuntimeTransformSet.h"
#include "core/TransformListener.h"
#include "core/TransformRuntimeSet.h"
#include "core/TransformVar.h"
#include "core/TransformVarSet.h"
#include "platform/animation/Animator.h"
#include "platform/camera/StateDrivenCamera.h"
#include "platform/runtime/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace platform;
using namespace platform::test;
using namespace game;

namespace
{
// Records every value a TransformVar announces.
struct Observer : Component
{
    // An emptied variable arrives here as nullptr, so the record holds a null entry for it.
    std::vector<Transform*> seen;
    void OnChanged(Transform* t) { seen.push_back(t); }
};

using Seen = std::vector<Transform*>;

// --- TransformVar ---

TEST(TransformVar, NotifiesOnlyRealChangesUnderTheEmptinessRule)
{
    World w;
    Observer* o = nullptr;
    GameObject *a = nullptr, *b = nullptr;
    w.LoadScene("A", [&] {
        o = &GameObject::Create("o").AddComponent<Observer>();
        a = &GameObject::Create("a");
        b = &GameObject::Create("b");
    });
    auto var = std::make_shared<TransformVar>();
    var->OnValueChanged.Add(o, &Observer::OnChanged);

    // Whatever form is passed in, the object's transform is what gets stored and compared, so the
    // second call brings the same value and announces nothing.
    var->SetValue(*a);
    var->SetValue(&a->transform()); // the same object again
    var->SetValue(b->transform());  // through a component
    auto other = std::make_shared<TransformVar>();
    other->SetValue(*a);
    var->SetValue(*other);
    EXPECT_EQ(o->seen, (Seen{&a->transform(), &b->transform(), &a->transform()}));

    DestroyImmediate(a);
    EXPECT_TRUE(var->IsNull()) << "a destroyed value reads as empty";
    var->SetNull();
    EXPECT_EQ(o->seen.size(), 3u) << "emptying a dead value notifies nobody";
    var->SetValue(*b);
    var->SetNull();
    // The first three entries are compared with themselves, as a was destroyed and a->transform()
    // can no longer be called. The new ones are b and the null from emptying a live value.
    EXPECT_EQ(o->seen, (Seen{o->seen[0], o->seen[1], o->seen[2], &b->transform(), nullptr}));
}

TEST(TransformVar, AlignSnapsTheHeldTransformAndActiveSwitchesItsObject)
{
    World w;
    GameObject *held = nullptr, *spot = nullptr;
    w.LoadScene("A", [&] {
        held = &GameObject::Create("held");
        spot = &GameObject::Create("spot");
        spot->transform().SetPositionAndRotation({3, 0, 7}, math::Euler(0, 45, 0));
    });
    w.RunFrames(1);
    auto var = std::make_shared<TransformVar>();
    var->SetValue(*held);
    // Position and rotation are read with no frame in between, so Align has to finish inside the
    // call.
    var->Align(spot->transform());
    EXPECT_LT(math::Distance(held->transform().Position(), {3, 0, 7}), 1e-4f);
    EXPECT_LT(math::Angle(held->transform().Rotation(), spot->transform().Rotation()), 0.1f);
    var->Active(false);
    EXPECT_FALSE(held->ActiveSelf());
    var->Active(true);
    EXPECT_TRUE(held->ActiveSelf());
}

// --- TransformVarSet ---

struct PublisherScene
{
    World w;
    std::shared_ptr<TransformVar> hook = std::make_shared<TransformVar>();
    TransformVarSet* first = nullptr;
    TransformVarSet* second = nullptr;
    PublisherScene()
    {
        w.LoadScene("A", [&] {
            first = &Publish("first");
            second = &Publish("second");
            // Switched off before the builder returns, second does not publish during the load,
            // which leaves first as the holder of the hook.
            second->gameObject().SetActive(false);
        });
    }
    TransformVarSet& Publish(const char* name)
    {
        auto& set = GameObject::Create(name).AddComponent<TransformVarSet>();
        set.Reference = &set.transform();
        set.Hook = hook;
        return set;
    }
};

TEST(TransformVarSet, PublishesWhileEnabledAndEmptiesItsOwnHookOnDisable)
{
    PublisherScene s;
    EXPECT_EQ(s.hook->Value(), &s.first->transform());
    // Automatic removal is on by default, so this empties the hook; the later round switches it
    // off and disables again.
    s.first->SetEnabled(false);
    EXPECT_TRUE(s.hook->IsNull());
    s.first->AutoRemoveOnDisable = false;
    s.first->SetEnabled(true);
    s.first->SetEnabled(false);
    EXPECT_EQ(s.hook->Value(), &s.first->transform()) << "auto-remove off leaves the hook set";
}

TEST(TransformVarSet, DisablingLeavesAHookThatAnotherPublisherTookOver)
{
    PublisherScene s;
    s.second->gameObject().SetActive(true);
    EXPECT_EQ(s.hook->Value(), &s.second->transform());
    // The hook is emptied on disable only if it still holds the publisher's own Reference; it now
    // holds second's transform, so it stays.
    s.first->SetEnabled(false);
    EXPECT_EQ(s.hook->Value(), &s.second->transform());
}

TEST(TransformVarSet, RemoveHookWithAValueEmptiesOnlyAMatchingHook)
{
    PublisherScene s;
    s.first->RemoveHook(&s.second->transform());
    EXPECT_EQ(s.hook->Value(), &s.first->transform());
    s.first->RemoveHook(&s.first->transform());
    EXPECT_TRUE(s.hook->IsNull());
    // Publishes again, because the previous removal emptied the hook and the form without an
    // argument would have nothing to remove.
    s.first->UpdateHook();
    s.first->RemoveHook();
    EXPECT_TRUE(s.hook->IsNull());
}

// --- TransformListener ---

struct ListenerCase
{
    // Three switches of the listener and the state of the variable before enabling; changed and
    // nulls are the call counts expected at the end.
    bool invokeOnEnable, onDisableInvoke, invokeNull, startsEmpty;
    int changed, nulls;
};

// The first case runs: enable relays start (changed 1), then other (2), then empty (3, nulls 1),
// and disable relays the still empty value (4, nulls 2). With InvokeNull off, OnValueChanged is
// still called for empty values and OnValueNull is not, giving 4 and 0.
TEST(TransformListener, RelaysOnEnableOnEveryChangeAndOnDisableAsSwitched)
{
    // Steps: enable, set a value, set empty, disable, then a change while disabled (unheard).
    const std::vector<ListenerCase> cases = {
        {true, true, true, false, 4, 2},
        {true, true, true, true, 4, 3},
        {false, true, true, true, 3, 2},
        {true, false, true, true, 3, 2},
        {true, true, false, true, 4, 0},
        {false, false, true, false, 2, 1},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const ListenerCase& c = cases[i];
        World w;
        auto var = std::make_shared<TransformVar>();
        GameObject *start = nullptr, *other = nullptr;
        TransformListener* listener = nullptr;
        int changed = 0, nulls = 0;
        w.LoadScene("A", [&] {
            start = &GameObject::Create("start");
            other = &GameObject::Create("other");
            if (!c.startsEmpty) var->SetValue(*start);
            GameObject& g = GameObject::Create("listener");
            // Kept inactive until the switches and handlers are set; the activation below is then
            // the first enable the listener sees.
            g.SetActive(false);
            listener = &g.AddComponent<TransformListener>();
            listener->value = var;
            listener->InvokeOnEnable = c.invokeOnEnable;
            listener->onDisableInvoke = c.onDisableInvoke;
            listener->InvokeNull = c.invokeNull;
            listener->OnValueChanged.AddListener(listener, [&](Transform*) { ++changed; });
            listener->OnValueNull.AddListener(listener, [&] { ++nulls; });
        });
        listener->gameObject().SetActive(true);
        var->SetValue(*other);
        var->SetNull();
        listener->SetEnabled(false);
        var->SetValue(*start);
        EXPECT_EQ(changed, c.changed) << "case " << i;
        EXPECT_EQ(nulls, c.nulls) << "case " << i;
    }
}

TEST(TransformListener, PassesTheCurrentValueOnEnable)
{
    World w;
    auto var = std::make_shared<TransformVar>();
    Transform* relayed = nullptr;
    GameObject* held = nullptr;
    w.LoadScene("A", [&] {
        held = &GameObject::Create("held");
        var->SetValue(*held);
        auto& l = GameObject::Create("listener").AddComponent<TransformListener>();
        // Set before the builder returns, so the enable that follows finds a value to relay even
        // though the variable does not change again.
        l.value = var;
        l.OnValueChanged.AddListener(&l, [&](Transform* t) { relayed = t; });
    });
    EXPECT_EQ(relayed, &held->transform());
}

// Bound to OnValueChanged, the listener points the state-driven camera on its object at the
// new value's animator; an empty value leaves it as it was.
TEST(TransformListener, PointsTheStateDrivenCameraAtTheValuesAnimator)
{
    World w;
    auto var = std::make_shared<TransformVar>();
    StateDrivenCamera* camera = nullptr;
    Animator* animator = nullptr;
    GameObject *animated = nullptr, *plain = nullptr;
    w.LoadScene("A", [&] {
        animated = &GameObject::Create("animated");
        animator = &animated->AddComponent<Animator>();
        plain = &GameObject::Create("plain");
        GameObject& g = GameObject::Create("camera");
        g.SetActive(false);
        camera = &g.AddComponent<StateDrivenCamera>();
        auto& l = g.AddComponent<TransformListener>();
        l.value = var;
        l.OnValueChanged.AddListener(&l, &TransformListener::SetStateDrivenCameraAnimator);
        g.SetActive(true);
    });
    var->SetValue(*animated);
    EXPECT_EQ(camera->animatedTarget.Get(), animator);
    var->SetNull();
    EXPECT_EQ(camera->animatedTarget.Get(), animator);
    // A value without an Animator clears the target, unlike an empty value, which leaves it alone.
    var->SetValue(*plain);
    EXPECT_EQ(camera->animatedTarget.Get(), nullptr);
}

// --- Runtime sets ---

TEST(RuntimeTransformSet, ListsEnabledMembersInTheOrderTheyWereLastEnabled)
{
    World w;
    auto set = std::make_shared<TransformRuntimeSet>();
    std::vector<RuntimeTransformSet*> m;
    w.LoadScene("A", [&] {
        for (const char* name : {"a", "b", "c"})
        {
            m.push_back(&GameObject::Create(name).AddComponent<RuntimeTransformSet>());
            m.back()->transforms = set;
        }
    });
    auto names = [&] {
        std::string out;
        // A dead entry prints as ?, so one left behind would show up in the string.
        for (const auto& t : set->Items) out += t ? t->Name() : "?";
        return out;
    };
    EXPECT_EQ(names(), "abc");
    m[0]->SetEnabled(false);
    EXPECT_EQ(names(), "bc");
    m[0]->SetEnabled(true);
    EXPECT_EQ(names(), "bca");
    // Toggling the object counts as a disable and an enable: b leaves "bca" and rejoins at the
    // end, giving "cab".
    m[1]->gameObject().SetActive(false);
    m[1]->gameObject().SetActive(true);
    EXPECT_EQ(names(), "cab");
    // Destroy is deferred, so a frame has to run before the member is gone from the set.
    Destroy(m[2]->gameObject());
    w.RunFrames(1);
    EXPECT_EQ(names(), "ab") << "a destroyed member leaves the set";
}

TEST(RuntimeSet, AddKeepsEachThingOnceAndRemoveTakesItOut)
{
    World w;
    Transform *a = nullptr, *b = nullptr;
    w.LoadScene("A", [&] {
        a = &GameObject::Create("a").transform();
        b = &GameObject::Create("b").transform();
    });
    TransformRuntimeSet set;
    set.Add(a);
    set.Add(b);
    set.Add(a);
    ASSERT_EQ(set.Items.size(), 2u);
    EXPECT_EQ(set.Items[0].Get(), a);
    set.Remove(a);
    // Removing something absent does nothing, so the count stays at 1.
    set.Remove(a);
    ASSERT_EQ(set.Items.size(), 1u);
    EXPECT_EQ(set.Items[0].Get(), b);
    set.Clear();
    EXPECT_TRUE(set.Items.empty());
}

// --- GameEvent ---

TEST(GameEvent, ListenersRespondFromCreationToDestructionEvenWhenSwitchedOff)
{
    World w;
    auto event = std::make_shared<GameEvent>();
    GameEventListener *on = nullptr, *off = nullptr;
    int onCalls = 0, offCalls = 0;
    w.LoadScene("A", [&] {
        on = &GameObject::Create("on").AddComponent<GameEventListener>();
        off = &GameObject::Create("off").AddComponent<GameEventListener>();
        // Registration happens once the builder has returned; assigned any later, the event would
        // not be there for the listener to register with.
        for (GameEventListener* l : {on, off}) l->gameEvent = event;
        on->response.AddListener(on, [&] { ++onCalls; });
        off->response.AddListener(off, [&] { ++offCalls; });
    });
    off->gameObject().SetActive(false);
    event->Invoke();
    EXPECT_EQ(onCalls, 1);
    EXPECT_EQ(offCalls, 1) << "registration is not tied to being enabled";

    // The listener is already registered, so the list must not grow; two entries would push
    // onCalls to 3 on the next raise.
    event->RegisterListener(*on);
    event->Invoke();
    EXPECT_EQ(onCalls, 2) << "a second registration changes nothing";

    Destroy(on->gameObject());
    w.RunFrames(1);
    EXPECT_EQ(event->m_listeners.size(), 1u);
    event->Invoke();
    // Three raises took place, and off heard them all while inactive.
    EXPECT_EQ(offCalls, 3);
}

TEST(GameEvent, AListenerRemovedByAResponseStillRespondsToThatRaise)
{
    World w;
    auto event = std::make_shared<GameEvent>();
    GameEventListener *first = nullptr, *second = nullptr;
    int secondCalls = 0;
    w.LoadScene("A", [&] {
        first = &GameObject::Create("first").AddComponent<GameEventListener>();
        second = &GameObject::Create("second").AddComponent<GameEventListener>();
        first->gameEvent = second->gameEvent = event;
        second->response.AddListener(second, [&] { ++secondCalls; });
    });
    // Whichever runs first takes the other out; both respond this once.
    first->response.AddListener(first, [&] { event->UnregisterListener(*second); });
    // Adds a second handler beside the counting one. The raise has to work from the listeners
    // present at its start; walking the live list could skip the one just removed or read past the
    // end.
    second->response.AddListener(second, [&] { event->UnregisterListener(*first); });
    event->Invoke();
    EXPECT_EQ(secondCalls, 1);
    // Each response took the other listener out, so nothing is left registered.
    EXPECT_TRUE(event->m_listeners.empty());
}
} // namespace
