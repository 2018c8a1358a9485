/*
 * Exercises the static event hub: plain events raised through a matching function, one that
 * carries a flag, and one whose subscribers return tasks that are awaited together. Components
 * record what they receive, a World supplies the scene and the clock, and assertions read the
 * records after a raise or after simulated time. The events are static and outlast a single World,
 * so the asynchronous tests remove their handlers again.
 */
#include "support/World.h"

#include "core/EventManager.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::test;
using game::EventManager;

namespace
{
struct Counter : Component
{
    int calls = 0;
    std::vector<bool> flyModes;
    void Hit() { ++calls; }
    void Fly(bool on) { flyModes.push_back(on); }
};

// Pairs an event with the function that should raise it; both are plain addresses of static
// members, and the name serves failure messages alone.
struct RaiseCase
{
    const char* name;
    Event<>* event;
    void (*raise)();
};

// Each raise operation must reach its own event and no other.
TEST(EventManager, EachRaiseOperationReachesItsOwnEvent)
{
    const std::vector<RaiseCase> cases = {
        {"OnGameInit", &EventManager::OnGameInit, &EventManager::OnGameInitInvoke},
        {"SpawnSelectedCharacter", &EventManager::SpawnSelectedCharacter, &EventManager::SpawnSelectedCharacterInvoke},
        {"OnCharacterSpawned", &EventManager::OnCharacterSpawned, &EventManager::OnCharacterSpawnedInovke},
        {"OnCameraSpawned", &EventManager::OnCameraSpawned, &EventManager::OnCameraSpawnedInovke},
        {"OnCurrentQuestInit", &EventManager::OnCurrentQuestInit, &EventManager::OnCurrentQuestInitInvoke},
        {"OnQuestCompleted", &EventManager::OnQuestCompleted, &EventManager::OnQuestCompletedInvoke},
        {"OnQuestFailed", &EventManager::OnQuestFailed, &EventManager::OnQuestFailedInvoke},
        {"OnHintShow", &EventManager::OnHintShow, &EventManager::OnHintShowInvoke},
        {"OnSuperHeroLanding", &EventManager::OnSuperHeroLanding, &EventManager::OnSuperHeroLandingInvoke},
    };
    World w;
    std::vector<Counter*> counters;
    w.LoadScene("A", [&] {
        for (size_t i = 0; i < cases.size(); ++i) counters.push_back(&GameObject::Create().AddComponent<Counter>());
    });
    for (size_t i = 0; i < cases.size(); ++i) cases[i].event->Add(counters[i], &Counter::Hit);
    // Nothing raises this one; a subscriber must never hear the others.
    Counter& popUp = GameObject::Create().AddComponent<Counter>();
    EventManager::RewardedCharacterPopUp.Add(&popUp, &Counter::Hit);

    for (size_t i = 0; i < cases.size(); ++i)
    {
        // Counts are cumulative: after the raise at index 2, counters 0 to 2 must stand at 1 and
        // the later ones at 0. Checking the whole row after each raise catches a wrong event, a
        // missed one and a double call.
        cases[i].raise();
        for (size_t j = 0; j < cases.size(); ++j)
            EXPECT_EQ(counters[j]->calls, j <= i ? 1 : 0) << cases[i].name << " raised, watching " << cases[j].name;
    }
    EXPECT_EQ(popUp.calls, 0);
}

TEST(EventManager, FlyModePassesItsFlagToEverySubscriberInOrder)
{
    World w;
    Counter *a = nullptr, *b = nullptr;
    w.LoadScene("A", [&] {
        a = &GameObject::Create("a").AddComponent<Counter>();
        b = &GameObject::Create("b").AddComponent<Counter>();
    });
    EventManager::OnFlyMode.Add(a, &Counter::Fly);
    EventManager::OnFlyMode.Add(b, &Counter::Fly);
    EventManager::OnFlyModeInvoke(true);
    EventManager::OnFlyModeInvoke(false);
    EXPECT_EQ(a->flyModes, (std::vector<bool>{true, false}));
    EXPECT_EQ(b->flyModes, (std::vector<bool>{true, false}));
}

TEST(EventManager, RegistrationsLeftByDestroyedComponentsAreNeverCalled)
{
    World w;
    Counter* gone = nullptr;
    w.LoadScene("A", [&] { gone = &GameObject::Create("gone").AddComponent<Counter>(); });
    EventManager::OnQuestFailed.Add(gone, &Counter::Hit);
    // Destroy is deferred, so a frame has to pass before the raise. From then on gone is a
    // dangling pointer and must not be dereferenced.
    Destroy(gone->gameObject());
    w.RunFrames(1);
    EventManager::OnQuestFailedInvoke(); // would touch freed memory if it were called
    EXPECT_EQ(EventManager::OnQuestFailed.Count(), 0u);
}

// --- The asynchronous event ---

struct Loader : Component
{
    double ms = 0;
    bool fail = false;
    // -1 means not reached; real start times begin at 0, so 0 could not serve as the marker.
    double startedAt = -1, finishedAt = -1;
    Task<void> Load()
    {
        // Code before the first co_await runs inside the call that creates the task, so startedAt
        // shows when the subscriber was invoked.
        startedAt = Time::RealtimeSinceStartup();
        co_await Delay(ms);
        finishedAt = Time::RealtimeSinceStartup();
        // Thrown after the wait, so the error lands in the task instead of reaching the caller;
        // finishedAt is already set by then.
        if (fail) throw std::runtime_error("scene missing");
    }
    // Not a coroutine: throws while being called, before any task exists.
    Task<void> ThrowAtOnce() { throw std::runtime_error("bad subscriber"); }
    Task<void> NoTask() { return {}; }
};

struct AsyncFixture
{
    World w;
    std::vector<Loader*> loaders;
    explicit AsyncFixture(std::vector<std::pair<double, bool>> loads)
    {
        w.LoadScene("GamePlay", [&] {
            for (auto [ms, fail] : loads)
            {
                Loader& l = GameObject::Create("loader").AddComponent<Loader>();
                l.ms = ms;
                l.fail = fail;
                loaders.push_back(&l);
            }
        });
        for (Loader* l : loaders) EventManager::GameplayScenesLoad.Add(l, &Loader::Load);
    }
    // The body runs before the members are destroyed, so w still holds the loaders when their
    // handlers are removed.
    ~AsyncFixture()
    {
        for (Loader* l : loaders) EventManager::GameplayScenesLoad.Remove(l, &Loader::Load);
    }
};

TEST(EventManager, GameplayScenesLoadRunsSubscribersSideBySideAndWaitsForTheLast)
{
    AsyncFixture f({{1000, false}, {3000, false}});
    const Task<void> invoke = EventManager::GameplayScenesLoadInvoke();
    EXPECT_EQ(f.loaders[0]->startedAt, 0.0);
    EXPECT_EQ(f.loaders[1]->startedAt, 0.0) << "the second starts before the first finishes";
    // At 2.9 s the first load is done and the second is not; another 0.12 s passes the 3 s mark.
    // The 0.03 tolerance covers a wait that ends one 0.02 s frame late.
    f.w.RunFor(2.9);
    EXPECT_NEAR(f.loaders[0]->finishedAt, 1.0, 0.03);
    EXPECT_FALSE(invoke.IsCompleted());
    f.w.RunFor(0.12);
    ASSERT_TRUE(invoke.IsCompleted());
    EXPECT_FALSE(invoke.IsFaulted());
    EXPECT_NEAR(f.loaders[1]->finishedAt, 3.0, 0.03);
}

TEST(EventManager, GameplayScenesLoadFailsOnlyAfterTheOtherSubscribersFinish)
{
    AsyncFixture f({{1000, true}, {3000, false}});
    const Task<void> invoke = EventManager::GameplayScenesLoadInvoke();
    f.w.RunFor(2.0);
    EXPECT_FALSE(invoke.IsCompleted()) << "the failure waits for the 3 s subscriber";
    f.w.RunFor(1.1);
    ASSERT_TRUE(invoke.IsCompleted());
    EXPECT_TRUE(invoke.IsFaulted());
    EXPECT_GT(f.loaders[1]->finishedAt, 0.0);
    try
    {
        // Result rethrows what the task stored: an aggregate whose single entry is the error of
        // the 1 s loader, as the successful one adds nothing.
        invoke.Result();
        FAIL() << "expected the loading failure";
    }
    catch (const AggregateException& e)
    {
        ASSERT_EQ(e.Errors().size(), 1u);
        EXPECT_THROW(std::rethrow_exception(e.Errors()[0]), std::runtime_error);
    }
}

TEST(EventManager, GameplayScenesLoadStopsAtASubscriberThatThrowsWhileCalled)
{
    AsyncFixture f({{500, false}});
    Loader& bad = GameObject::Create("bad").AddComponent<Loader>();
    Loader& after = GameObject::Create("after").AddComponent<Loader>();
    // Subscribers are called in the order added: the fixture's loader, then bad, then after. The
    // exception from bad is turned into a faulted task, so the raise itself does not throw.
    EventManager::GameplayScenesLoad.Add(&bad, &Loader::ThrowAtOnce);
    EventManager::GameplayScenesLoad.Add(&after, &Loader::Load);

    const Task<void> invoke = EventManager::GameplayScenesLoadInvoke();
    EXPECT_TRUE(invoke.IsFaulted()) << "fails at once";
    EXPECT_EQ(f.loaders[0]->startedAt, 0.0) << "earlier subscribers were started";
    EXPECT_EQ(after.startedAt, -1) << "later subscribers are not called";
    // The fixture's destructor covers its own loaders and not these two.
    EventManager::GameplayScenesLoad.Remove(&bad, &Loader::ThrowAtOnce);
    EventManager::GameplayScenesLoad.Remove(&after, &Loader::Load);
}

TEST(EventManager, GameplayScenesLoadIgnoresHandlersWithoutATaskAndCompletesWithNoSubscriber)
{
    World w;
    w.LoadScene("A", [] {});
    // Completion is expected with no frame run, which counts on no live handler being left on the
    // static event.
    EXPECT_TRUE(EventManager::GameplayScenesLoadInvoke().IsCompleted());

    Loader& l = GameObject::Create().AddComponent<Loader>();
    EventManager::GameplayScenesLoad.Add(&l, &Loader::NoTask);
    const Task<void> invoke = EventManager::GameplayScenesLoadInvoke();
    EXPECT_TRUE(invoke.IsCompleted());
    EXPECT_FALSE(invoke.IsFaulted());
    EventManager::GameplayScenesLoad.Remove(&l, &Loader::NoTask);
}
} // namespace
