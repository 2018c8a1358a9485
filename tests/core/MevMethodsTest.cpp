/*
 * Pins the numbers behind the movement helpers: delayed calls, nearest-transform search,
 * heading-only turns, exponential easing and an awaitable move. Time comes from a World that steps
 * 0.02 s frames, and the helpers that ease read that frame time, so a frame is run before they are
 * called. Damp takes its time step as an argument and needs no World.
 */
#include "support/World.h"

#include "core/MevMethods.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace platform;
using namespace platform::test;
using game::MevMethods;

namespace
{
Transform& MakeAt(const Vector3& p, const char* name = "t")
{
    Transform& t = GameObject::Create(name).transform();
    t.SetPosition(p);
    return t;
}

// --- ActionWithDelay ---

TEST(ActionWithDelay, SubMillisecondDelayTruncatesToNoWait)
{
    World w;
    w.LoadScene("A", [] {});
    int calls = 0;
    // 0.0005 s is 0.5 ms, which becomes 0 whole milliseconds, so nothing is awaited and the action
    // runs before the call returns.
    const Task<void> task = MevMethods::ActionWithDelay(0.0005f, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "called within the call";
    EXPECT_TRUE(task.IsCompleted());
}

TEST(ActionWithDelay, WaitsRealTimeWhileTheGameIsPaused)
{
    World w;
    w.LoadScene("A", [] {});
    // A zero time scale freezes game time, so the delay can finish by real time alone. 124 frames
    // make 2.48 s, just short; the 125th reaches 2.5 s.
    Time::SetTimeScale(0);
    int calls = 0;
    const Task<void> task = MevMethods::ActionWithDelay(2.5f, [&] { ++calls; });
    w.RunFrames(124); // 2.48 s of 0.02 s frames
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(task.IsCompleted());
    w.RunFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(task.IsCompleted());
}

TEST(ActionWithDelay, AnEmptyActionStillCompletes)
{
    World w;
    w.LoadScene("A", [] {});
    // The missing action must be skipped without faulting the task. The 0.12 s run below is the
    // 0.1 s delay plus one frame.
    const Task<void> task = MevMethods::ActionWithDelay(0.1f, nullptr);
    w.RunFor(0.12);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsFaulted());
}

// --- GetClosestTranfrom ---

TEST(GetClosestTranfrom, PicksTheNearestAndTheEarliestOfEqualDistances)
{
    World w;
    std::vector<Transform*> all;
    Transform* from = nullptr;
    w.LoadScene("A", [&] {
        from = &MakeAt({0, 0, 0}, "from");
        // Distances from the origin are 5, 3, 3 and 4. A later candidate replaces the best only
        // when strictly nearer, so list order settles the tie and reversing the list picks the
        // other 3 m point.
        all = {&MakeAt({0, 0, 5}), &MakeAt({3, 0, 0}), &MakeAt({-3, 0, 0}), &MakeAt({0, 4, 0})};
    });
    EXPECT_EQ(MevMethods::GetClosestTranfrom(std::vector<Transform*>{}, *from), nullptr);
    EXPECT_EQ(MevMethods::GetClosestTranfrom(all, *from), all[1]) << "3 m left and right: the first wins";
    const std::vector<Transform*> reversed(all.rbegin(), all.rend());
    EXPECT_EQ(MevMethods::GetClosestTranfrom(reversed, *from), all[2]);
    const std::vector<Transform*> farOnly = {all[0], all[3]};
    EXPECT_EQ(MevMethods::GetClosestTranfrom(farOnly, *from), all[3]);
}

// --- Facing ---

float Yaw(const Transform& t) { return std::atan2(t.Forward().x, t.Forward().z) * math::Rad2Deg; }

TEST(LookAt, TurnsTheHeadingOnlyWhateverTheTargetsHeight)
{
    struct Case
    {
        Vector3 target;
        float yaw;
    };
    const std::vector<Case> cases = {
        {{0, 10, 5}, 0}, {{5, -7, 0}, 90}, {{-2, 0.5f, -2}, -135}, {{0, -3, -1}, 180}, {{1, 0, 1}, 45}};
    World w;
    Transform* t = nullptr;
    w.LoadScene("A", [&] { t = &MakeAt({0, 0, 0}); });
    for (const Case& c : cases)
    {
        t->SetRotation(math::Euler(20, 0, 30)); // pitch and roll must go
        MevMethods::LookAt(c.target, *t);
        EXPECT_NEAR(t->Forward().y, 0.0f, 1e-5f) << "no pitch toward " << c.target.y;
        EXPECT_NEAR(t->Up().y, 1.0f, 1e-5f) << "no roll";
        // DeltaAngle compares headings around the circle: a yaw of -180 matches 180, and 90 + 180
        // = 270 further down matches the -90 that atan2 returns.
        EXPECT_NEAR(std::abs(math::DeltaAngle(Yaw(*t), c.yaw)), 0.0f, 1e-3f);

        MevMethods::LookAtInverse(c.target, *t);
        EXPECT_NEAR(t->Forward().y, 0.0f, 1e-5f);
        EXPECT_NEAR(std::abs(math::DeltaAngle(Yaw(*t), c.yaw + 180)), 0.0f, 1e-3f) << "back to the target";
    }
}

TEST(LookAt, TargetStraightAboveLeavesAnUprightRotation)
{
    World w;
    Transform* t = nullptr;
    w.LoadScene("A", [&] { t = &MakeAt({0, 0, 0}); });
    // Dropping the height leaves a direction of zero length; normalising that would divide by
    // zero, hence the NaN check.
    MevMethods::LookAt({0, 5, 0}, *t);
    const Quaternion q = t->Rotation();
    EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.y));
    EXPECT_NEAR(t->Up().y, 1.0f, 1e-5f);
}

TEST(LookAt, SmoothedFormEasesByTheFrameTime)
{
    World w;
    Transform* t = nullptr;
    w.LoadScene("A", [&] { t = &MakeAt({0, 0, 0}); });
    w.RunFrames(1); // frame time 0.02
    MevMethods::LookAt({10, 3, 0}, *t, 10.0f);
    // At rate 10 and 0.02 s the remaining share is exp(-0.2), about 0.819, so one call turns about
    // 16.3 of the 90 degrees. The loop below runs no frames, so its calls reuse the same frame
    // time and shrink the gap by that factor again.
    const float expected = 90.0f * (1.0f - std::exp(-0.02f * 10.0f));
    EXPECT_NEAR(Yaw(*t), expected, 1e-3f);
    EXPECT_NEAR(t->Forward().y, 0.0f, 1e-5f);
    for (int i = 0; i < 200; ++i) MevMethods::LookAt({10, 3, 0}, *t, 10.0f);
    EXPECT_NEAR(Yaw(*t), 90.0f, 1e-2f);
}

// --- Damp ---

TEST(Damp, FloatApproachesByOneMinusExponential)
{
    struct Case
    {
        float source, target, speed, dt, expected;
    };
    // The factor is k = 1 - exp(-speed * dt), held to 0..1. Speed 5 and dt 0.1 give about 0.393;
    // speed -1 and dt 1 would give 1 - e, about -1.72, which is clamped to 0.
    const std::vector<Case> cases = {
        {0, 10, 5, 0.1f, 10 * (1 - std::exp(-0.5f))}, // about 3.935
        {10, 0, 5, 0.1f, 10 * std::exp(-0.5f)},
        {2, 8, 1000, 1, 8},   // k saturates at 1
        {2, 8, -1, 1, 2},     // a negative rate clamps to no movement
        {4, 4, 3, 0.5f, 4},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MevMethods::Damp(c.source, c.target, c.speed, c.dt), c.expected, 1e-4f)
            << c.source << " -> " << c.target;
    EXPECT_NEAR(MevMethods::Damp(0, 10, 5, 0.1f), 3.935f, 1e-3f);
}

TEST(Damp, RotationSlerpsByTheSameFactor)
{
    const Quaternion from = math::Identity();
    const Quaternion to = math::Euler(0, 90, 0);
    const Quaternion q = MevMethods::Damp(from, to, 5, 0.1f);
    EXPECT_NEAR(math::Angle(from, q), 90.0f * (1 - std::exp(-0.5f)), 1e-2f);
    // The two angles add up to 90 only if q lies on the shortest arc; a detour would make the sum
    // larger.
    EXPECT_NEAR(math::Angle(q, to) + math::Angle(from, q), 90.0f, 1e-2f) << "on the arc between them";
}

// --- MoveToTarget ---

TEST(MoveToTarget, MissingOrDestroyedTransformsCompleteAtOnceWithoutMoving)
{
    World w;
    Transform *player = nullptr, *gone = nullptr;
    w.LoadScene("A", [&] {
        player = &MakeAt({1, 2, 3}, "player");
        gone = &MakeAt({9, 9, 9}, "gone");
    });
    DestroyImmediate(&gone->gameObject());
    w.RunFrames(1);
    EXPECT_TRUE(MevMethods::MoveToTarget(player, nullptr, 0.1f, 500).IsCompleted());
    EXPECT_TRUE(MevMethods::MoveToTarget(nullptr, player, 0.1f, 500).IsCompleted());
    EXPECT_EQ(player->Position(), Vector3(1, 2, 3));
}

TEST(MoveToTarget, SnapsWithinTheCallAtTheUsualArguments)
{
    World w;
    Transform *player = nullptr, *target = nullptr;
    w.LoadScene("A", [&] {
        player = &MakeAt({0, 0, 0}, "player");
        target = &MakeAt({4, 1, -2}, "target");
        target->SetRotation(math::Euler(0, 120, 0));
    });
    // One frame must pass to set the frame time: 0.02 * 500 = 10 then exceeds 1, so the step
    // factor saturates and the first pass lands on the target.
    w.RunFrames(1);
    EXPECT_TRUE(MevMethods::MoveToTarget(player, target, 0.1f, 500).IsCompleted());
    EXPECT_LT(math::Distance(player->Position(), target->Position()), 1e-4f);
    EXPECT_LT(math::Angle(player->Rotation(), target->Rotation()), 0.1f);
}

TEST(MoveToTarget, SlowMovesTakeFramesAndStopWhenThePlayerIsDestroyed)
{
    World w;
    Transform *player = nullptr, *target = nullptr;
    w.LoadScene("A", [&] {
        player = &MakeAt({0, 0, 0}, "player");
        target = &MakeAt({10, 0, 0}, "target");
    });
    w.RunFrames(1);
    const Task<void> arrives = MevMethods::MoveToTarget(player, target, 0.1f, 5);
    EXPECT_FALSE(arrives.IsCompleted());
    EXPECT_NEAR(player->Position().x, 1.0f, 1e-4f) << "first pass runs inside the call: k = 0.02 * 5";
    // A pass leaves nine tenths of the gap: 10 * 0.9^n drops below 0.1 at the 44th pass, under a
    // second of frames and well inside the 5 s limit.
    EXPECT_TRUE(w.RunUntil([&] { return arrives.IsCompleted(); }, 5.0));
    EXPECT_LE(math::Distance(player->Position(), target->Position()), 0.1f);

    player->SetPosition({0, 0, 0});
    const Task<void> interrupted = MevMethods::MoveToTarget(player, target, 0.1f, 5);
    // The player goes while the move is still waiting between passes; the move must notice that
    // and end without a fault.
    Destroy(player->gameObject());
    w.RunFrames(2);
    EXPECT_TRUE(interrupted.IsCompleted());
    EXPECT_FALSE(interrupted.IsFaulted());
}
} // namespace
