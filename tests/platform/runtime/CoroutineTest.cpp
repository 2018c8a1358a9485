/*
 * Drives component routines and free-standing tasks through a simulated World and checks when
 * their waits end. A Routine is started on a component and its timed waits follow scaled game
 * time, while a Task starts with the call itself and its delays ignore the time scale. Both run at
 * once up to their first wait, so the tests read state before and after stepping frames to pin
 * down the moment of resumption.
 */
#include "support/World.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/Time.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform;
using namespace platform::test;

namespace
{
struct Ticker : Component
{
    int ticks = 0;
    // Has no exit of its own, so a tick count that stops growing means the routine was stopped or
    // its time stands still.
    Routine EverySecond()
    {
        for (;;)
        {
            co_await WaitForSeconds(1.0f);
            ++ticks;
        }
    }
};

// Holds the flag by reference across the wait, so the caller's bool must outlive the task. The
// delay is in milliseconds, unlike the seconds of WaitForSeconds.
Task<void> After(double ms, bool& flag)
{
    co_await Delay(ms);
    flag = true;
}

Task<void> FailAfter(double ms)
{
    co_await Delay(ms);
    throw std::runtime_error("boom");
}
} // namespace

TEST(Routines, StopWhenTheirObjectIsDeactivatedButNotWhenTheComponentIsDisabled)
{
    World w;
    Ticker* t = nullptr;
    w.LoadScene("A", [&] { t = &GameObject::Create("t").AddComponent<Ticker>(); });
    t->StartCoroutine(t->EverySecond());
    w.RunFor(2.01);
    EXPECT_EQ(t->ticks, 2);
    t->SetEnabled(false);
    w.RunFor(1.0);
    EXPECT_EQ(t->ticks, 3) << "disabling the component alone keeps its routines";
    // No frame runs between these two calls, so deactivation itself must drop the routine.
    // Reactivating does not bring it back: three more seconds leave ticks at 3.
    t->gameObject().SetActive(false);
    t->gameObject().SetActive(true);
    w.RunFor(3.0);
    EXPECT_EQ(t->ticks, 3);
}

TEST(Routines, FreezeAtTimeScaleZeroWhileTaskDelaysRunOn)
{
    World w;
    Ticker* t = nullptr;
    w.LoadScene("A", [&] { t = &GameObject::Create("t").AddComponent<Ticker>(); });
    t->StartCoroutine(t->EverySecond());
    Time::SetTimeScale(0);
    bool done = false;
    auto task = After(1500, done);
    w.RunFor(1.4);
    EXPECT_FALSE(done);
    // 1.4 s is short of the 1500 ms delay and 1.6 s is past it, although scaled time has stood
    // still throughout.
    w.RunFor(0.2);
    EXPECT_TRUE(done);
    EXPECT_EQ(t->ticks, 0);
    Time::SetTimeScale(1);
    // None of the routine's second was used up during the freeze, so a full second has to pass
    // before the first tick.
    w.RunFor(1.01);
    EXPECT_EQ(t->ticks, 1);
}

TEST(Routines, RunSynchronouslyToTheFirstWaitAndNextFrameNeverResumesTheSameFrame)
{
    World w;
    struct C : Component
    {
        std::vector<unsigned long long> frames;
        Routine R()
        {
            frames.push_back(Time::FrameCount());
            co_await NextFrame();
            frames.push_back(Time::FrameCount());
            // Even a wait of zero gives up the frame, hence start + 2 for the last entry.
            co_await WaitForSeconds(0);
            frames.push_back(Time::FrameCount());
        }
    };
    C* c = nullptr;
    w.LoadScene("A", [&] { c = &GameObject::Create("c").AddComponent<C>(); });
    w.RunFrames(1);
    const auto start = Time::FrameCount();
    c->StartCoroutine(c->R());
    ASSERT_EQ(c->frames.size(), 1u);
    w.RunFrames(3);
    EXPECT_EQ(c->frames, (std::vector<unsigned long long>{start, start + 1, start + 2}));
}

TEST(Tasks, RunSynchronouslyUntilTheirFirstWaitAndDelayZeroCompletesAtOnce)
{
    World w;
    bool flag = false;
    auto t = After(0, flag);
    EXPECT_TRUE(flag);
    EXPECT_TRUE(t.IsCompleted());
}

TEST(Tasks, WhenAllFailsOnlyAfterEveryMemberFinished)
{
    World w;
    bool slow = false;
    std::vector<Task<void>> tasks;
    tasks.push_back(FailAfter(100));
    tasks.push_back(After(3000, slow));
    auto all = WhenAll(std::move(tasks));
    // The 100 ms member has failed by now, but the 3000 ms one needs part of the next 2.1 s.
    w.RunFor(1.0);
    EXPECT_FALSE(all.IsCompleted()) << "a failure must wait for the other members";
    w.RunFor(2.1);
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_TRUE(slow);
    EXPECT_TRUE(all.IsFaulted());
    try
    {
        all.Result();
        FAIL() << "expected the failure";
    }
    catch (const AggregateException& e)
    {
        EXPECT_EQ(e.Errors().size(), 1u);
    }
}

TEST(Tasks, FailuresPropagateToTheAwaiterAndUnobservedOnesAreLogged)
{
    World w;
    // Captures nothing, because the closure object is gone when this statement ends while the
    // coroutine is still suspended.
    auto outer = []() -> Task<int> {
        try
        {
            co_await FailAfter(10);
        }
        catch (const std::runtime_error&)
        {
            co_return 7;
        }
        co_return 0;
    }();
    (void)FailAfter(10); // dropped handle: keeps running, its failure is logged
    w.RunFor(0.1);
    ASSERT_TRUE(outer.IsCompleted());
    EXPECT_EQ(outer.Result(), 7);
    EXPECT_TRUE(w.Log().Contains(LogLevel::Error, "boom"));
}

TEST(Tasks, YieldWaitsOneFrame)
{
    World w;
    unsigned long long resumedAt = 0;
    const auto before = Time::FrameCount();
    auto body = [](unsigned long long& out) -> Task<void> {
        co_await Yield();
        out = Time::FrameCount();
    };
    auto t = body(resumedAt);
    EXPECT_EQ(resumedAt, 0u);
    w.RunFrames(1);
    EXPECT_EQ(resumedAt, before + 1);
}

TEST(Tasks, PendingTasksAreFreedAtShutdown)
{
    // Declared outside the block so that the task's reference stays valid while the World is torn
    // down.
    bool done = false;
    {
        World w;
        (void)After(60000, done);
    }
    EXPECT_FALSE(done); // frames destroyed, never resumed (ASan checks the leak side)
}

TEST(Waits, SkippedWaitsEndAtTheNextFrame)
{
    World::Settings settings;
    settings.skipWaits = true;
    World w(settings);
    Ticker* t = nullptr;
    w.LoadScene("A", [&] { t = &GameObject::Create("t").AddComponent<Ticker>(); });
    t->StartCoroutine(t->EverySecond());
    bool done = false;
    auto task = After(60000, done);
    EXPECT_FALSE(done) << "never within the same frame";
    w.RunFrames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(t->ticks, 1);
    w.RunFrames(3);
    EXPECT_EQ(t->ticks, 4) << "one second of waiting per frame";
}
