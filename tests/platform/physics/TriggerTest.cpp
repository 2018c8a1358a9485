/*
 * Checks when trigger pairs begin and end, and who is told. Recorders on the objects write lines
 * such as "Zone enter Ball" (listener, event, other side) into one shared journal, so comparing
 * the journal checks both the content and the order of the callbacks. A pair begins at a physics
 * step, so tests run a frame before looking for an enter; taking a collider out ends the pair
 * inside the call itself. Tests clear the journal between phases so that only new lines are
 * compared.
 */
#include "platform/physics/Physics.h"
#include "platform/runtime/Engine.h"
#include "tests/platform/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace platform::test
{
namespace
{
using Lines = std::vector<std::string>;

/// A static trigger cube of edge 2 at the origin and a ball body, both recording their callbacks.
struct ZoneScene
{
    // Both recorders write to this one list, which is what makes the order between zone and ball
    // visible.
    Journal journal = NewJournal();
    BoxCollider* zone = nullptr;
    Rigidbody* ball = nullptr;

    void Build(const Vector3& ballAt)
    {
        // The last argument makes the box a trigger. The ball gets no gravity, so it stays where
        // it was put unless a test gives it a velocity.
        zone = &MakeBox("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
        zone->gameObject().AddComponent<TriggerRecorder>(journal);
        ball = &MakeBall("Ball", ballAt);
        ball->gameObject().AddComponent<TriggerRecorder>(journal);
    }
    // Looks the collider up on each call and so needs a living ball; it must not be used after the
    // ball is destroyed.
    Collider& BallCollider() const { return *ball->GetComponent<Collider>(); }
};

TEST(TriggerTest, EnterAndExitReachBothSidesOncePerPair)
{
    World world;
    ZoneScene s;
    world.LoadScene("s",
                    [&]
                    {
                        s.Build({-3, 0, 0});
                        // At 5 m/s the ball moves 0.1 per step, is clear of the zone at x = 1.25
                        // and ends the run past 3, long after the exit.
                        s.ball->SetVelocity({5, 0, 0});
                        // Disabled components hear triggers too, so a handler can switch itself on.
                        s.ball->GetComponent<TriggerRecorder>()->SetEnabled(false);
                    });
    // Serves as an optional value: empty until the journal gets its first line, then holds the
    // ball's x at that moment.
    std::vector<float> enteredAt;
    ASSERT_TRUE(world.RunUntil(
        [&]
        {
            if (enteredAt.empty() && !s.journal->empty())
                enteredAt.push_back(s.ball->transform().Position().x);
            return s.ball->transform().Position().x > 3;
        },
        3));
    // Exactly four lines: the frames spent inside the zone add none, and the zone is told before
    // the ball.
    EXPECT_EQ(*s.journal, (Lines{"Zone enter Ball", "Ball enter Zone", "Zone exit Ball", "Ball exit Zone"}));
    // Reported after the first step that starts overlapping (the ball's edge past the zone's face;
    // it then moves 0.1 per step).
    ASSERT_EQ(enteredAt.size(), 1u);
    EXPECT_GT(enteredAt[0], -1.25f);
    // Overlap starts at -1 - 0.25 = -1.25; the upper limit allows two steps of 0.1, up to -1.05.
    EXPECT_LE(enteredAt[0], -1.25f + 0.2f + 1e-4f);
}

TEST(TriggerTest, TakingAColliderOutEndsItsPairsAtOnce)
{
    struct Case
    {
        const char* label;
        std::function<void(ZoneScene&)> takeOut;
        std::function<void(ZoneScene&)> putBack; // empty: nothing to put back
        Lines exits;
    };
    const Lines both{"Zone exit Ball", "Ball exit Zone"};
    // The destroy case passes nullptr, which makes an empty function. The loop tests for that and
    // skips the second half, because s.ball no longer points to a live object.
    const Case cases[] = {
        {"disable ball collider", [](ZoneScene& s) { s.BallCollider().SetEnabled(false); },
         [](ZoneScene& s) { s.BallCollider().SetEnabled(true); }, both},
        {"disable zone collider", [](ZoneScene& s) { s.zone->SetEnabled(false); },
         [](ZoneScene& s) { s.zone->SetEnabled(true); }, both},
        {"deactivate ball", [](ZoneScene& s) { s.ball->gameObject().SetActive(false); },
         [](ZoneScene& s) { s.ball->gameObject().SetActive(true); }, both},
        {"destroy ball", [](ZoneScene& s) { DestroyImmediate(&s.ball->gameObject()); }, nullptr, both},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        World world;
        ZoneScene s;
        // The ball starts inside the zone, so the enter comes from the overlap alone and needs no
        // movement across the edge.
        world.LoadScene("s", [&] { s.Build({0.5f, 0, 0}); });
        world.RunFrames(2);
        ASSERT_EQ(*s.journal, (Lines{"Zone enter Ball", "Ball enter Zone"}));
        s.journal->clear();
        c.takeOut(s);
        EXPECT_EQ(*s.journal, c.exits); // no step needed
        world.RunFrames(2);
        EXPECT_EQ(*s.journal, c.exits) << "nothing more while out";
        if (!c.putBack) continue;
        s.journal->clear();
        c.putBack(s);
        world.RunFrames(1);
        // A returning collider starts a fresh pair at the next step, although neither object has
        // moved.
        EXPECT_EQ(*s.journal, (Lines{"Zone enter Ball", "Ball enter Zone"}));
    }
}

TEST(TriggerTest, PairsNeedABodyAndNeverJoinPartsOfOneBody)
{
    World world;
    Journal journal = NewJournal();
    world.LoadScene(
        "s",
        [&]
        {
            // Two static colliders that overlap: no body, no pair.
            MakeBox("Wall", {10, 0, 0}, {1, 1, 1}).gameObject().AddComponent<TriggerRecorder>(journal);
            // Encloses the wall completely, yet neither object has a Rigidbody, so the journal
            // must stay free of both names.
            MakeBox("Area", {10, 0, 0}, {3, 3, 3}, 0, true)
                .gameObject()
                .AddComponent<TriggerRecorder>(journal);

            MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10}).gameObject().AddComponent<TriggerRecorder>(journal);
            GameObject& hero = GameObject::Create("Hero");
            hero.transform().SetPosition({0, 2, 0});
            auto& body = hero.AddComponent<Rigidbody>();
            body.SetUseGravity(false);
            hero.AddComponent<CapsuleCollider>(); // spans y 1..3
            hero.AddComponent<TriggerRecorder>(journal);
            // The foot overlaps both its own body's capsule and the ground.
            GameObject& foot = GameObject::Create("Foot", hero.transform());
            // The foot's centre is at 2 - 1.2 = 0.8. With radius 0.9 it spans y -0.1 to 1.7,
            // reaching 0.1 into the ground and 0.7 into the capsule.
            foot.transform().SetLocalPosition({0, -1.2f, 0});
            auto& sphere = foot.AddComponent<SphereCollider>();
            sphere.SetRadius(0.9f);
            sphere.SetIsTrigger(true);
            foot.AddComponent<TriggerRecorder>(journal);
        });
    world.RunFrames(3);
    // The hero has a recorder too but gets no line, neither for its own foot nor for what the foot
    // touches: the callback goes to the object holding the collider, not to the parent with the
    // body.
    EXPECT_EQ(*journal, (Lines{"Ground enter Foot", "Foot enter Ground"}));
}

TEST(TriggerTest, MovingToAnIgnoredLayerEndsThePair)
{
    World world;
    ZoneScene s;
    world.LoadScene("s", [&] { s.Build({0.5f, 0, 0}); });
    Physics::IgnoreLayerCollision(0, 9);
    world.RunFrames(1);
    // Ignoring layers 0 and 9 changes nothing while both objects are on layer 0, so the pair still
    // begins with its two lines.
    ASSERT_EQ(s.journal->size(), 2u);
    s.journal->clear();
    s.ball->gameObject().SetLayer(9);
    world.RunFrames(1);
    EXPECT_EQ(*s.journal, (Lines{"Zone exit Ball", "Ball exit Zone"}));
    s.journal->clear();
    // The ball stays on layer 9 and has not moved; lifting the rule is enough to start the pair
    // again.
    Physics::IgnoreLayerCollision(0, 9, false);
    world.RunFrames(1);
    EXPECT_EQ(*s.journal, (Lines{"Zone enter Ball", "Ball enter Zone"}));
}

TEST(TriggerTest, ZoneAddedAroundASleepingBodyNoticesIt)
{
    World world;
    Journal journal = NewJournal();
    Rigidbody* ball = nullptr;
    world.LoadScene("s",
                    [&]
                    {
                        MakeBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
                        ball = &MakeBall("Ball", {0, 0.3f, 0}, 0.25f, true);
                        ball->gameObject().AddComponent<TriggerRecorder>(journal);
                    });
    ASSERT_TRUE(world.RunUntil([&] { return ball->IsSleeping(); }, 5));
    // Added after loading, when the ball is already at rest. It spans y -0.5 to 1.5 around the
    // ball and has no recorder, hence the single line expected below.
    MakeBox("Zone", {0, 0.5f, 0}, {2, 2, 2}, 0, true);
    world.RunFrames(1);
    EXPECT_EQ(*journal, Lines{"Ball enter Zone"});
    // Being noticed by a trigger must not wake the body, or zones would keep resting objects busy.
    EXPECT_TRUE(ball->IsSleeping());
}
} // namespace
} // namespace platform::test
