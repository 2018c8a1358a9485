/*
 * Steps small physics scenes and checks how a body answers to forces, constraints, gravity,
 * layers, sleep and interpolation. A World loads a scene whose callback creates the objects, raw
 * pointers carry them out to the test, RunFrames advances time, and velocity, position or a
 * raycast is read back. Forces and MovePosition wait for the next step, so the place of a check
 * before or after RunFrames is part of what it proves. With the default settings one frame is one
 * physics step; the interpolation test halves the frame time to look between steps.
 */
#include "platform/physics/Physics.h"
#include "tests/platform/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

namespace platform::test
{
namespace
{
// Length of a physics step in seconds. Expected values are built from it, so RunFrames(n) at the
// default frame time stands for n * 0.02 s; a different engine step would shift nearly every
// number here.
constexpr float kStep = 0.02f;

struct ForceCase
{
    ForceMode mode;
    float speed; // after one step, for 10 N-ish along X on 2 kg
};

class ForceModeTest : public ::testing::TestWithParam<ForceCase>
{
};

TEST_P(ForceModeTest, ChangesVelocityAtTheNextStepOnly)
{
    World world;
    Rigidbody* body = nullptr;
    world.LoadScene("s",
                    [&]
                    {
                        body = &MakeBall("Ball", {0, 5, 0});
                        body->SetMass(2);
                    });
    body->AddForce({10, 0, 0}, GetParam().mode);
    // Exact comparison on purpose: the force is only queued, so nothing may reach the velocity
    // before a step runs.
    EXPECT_EQ(body->Velocity(), Vector3(0));
    world.RunFrames(1);
    EXPECT_NEAR(body->Velocity().x, GetParam().speed, 1e-4f);
    // Velocity is updated first and the position then moves by the new velocity. The impulse case
    // reaches 5 m/s and so travels 5 * 0.02 = 0.1 m within the same step.
    EXPECT_NEAR(body->transform().Position().x, GetParam().speed * kStep, 1e-5f);
    world.RunFrames(1); // applied once, not every step
    EXPECT_NEAR(body->Velocity().x, GetParam().speed, 1e-4f);
}

// Mass divides Force and Impulse; the step length multiplies Force and Acceleration. With 10 along
// X on 2 kg that gives 0.1, 0.2, 5 and 10 m/s, four distinct results, so mixing up two modes
// fails.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2 * kStep},
                                           ForceCase{ForceMode::Acceleration, 10.0f * kStep},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST(RigidbodyTest, ForcesOfEveryModeAddUpAndSurviveSetVelocity)
{
    World world;
    Rigidbody* body = nullptr;
    world.LoadScene("s",
                    [&]
                    {
                        body = &MakeBall("Ball", {0, 5, 0});
                        body->SetMass(2);
                        // Drag would eat into the spin during the step and spoil the exact sum
                        // checked at the end.
                        body->SetAngularDrag(0);
                    });
    body->AddForce({10, 0, 0}, ForceMode::Force);
    body->AddForce({0, 4, 0}, ForceMode::Impulse);
    body->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    body->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    // Replaces the base velocity but leaves the queue alone. The step then adds 10 / 2 * 0.02 =
    // 0.1 on X, 4 / 2 = 2 on Y and 1 + 1 = 2 on Z, giving (3.1, 2, 2).
    body->SetVelocity({3, 0, 0});
    body->AddTorque({0, 1, 0}, ForceMode::VelocityChange);
    body->AddTorque({0, 2, 0}, ForceMode::Acceleration);
    world.RunFrames(1);
    const Vector3 v = body->Velocity();
    EXPECT_NEAR(v.x, 3 + 0.1f, 1e-4f);
    EXPECT_NEAR(v.y, 2, 1e-4f);
    EXPECT_NEAR(v.z, 2, 1e-4f);
    // VelocityChange adds 1 and Acceleration adds 2 * 0.02, neither scaled by inertia, so the spin
    // is 1.04 rad/s.
    EXPECT_NEAR(body->AngularVelocity().y, 1 + 2 * kStep, 1e-4f);
}

TEST(RigidbodyTest, MassChangedBeforeTheStepScalesPendingForces)
{
    World world;
    Rigidbody* body = nullptr;
    world.LoadScene("s", [&] { body = &MakeBall("Ball", {0, 5, 0}); });
    body->AddForce({10, 0, 0}, ForceMode::Impulse);
    // The impulse is divided by the mass in force when the step runs: 10 / 5 = 2 m/s. Dividing
    // inside AddForce would use the mass from before this call.
    body->SetMass(5);
    world.RunFrames(1);
    EXPECT_NEAR(body->Velocity().x, 2, 1e-4f);
    EXPECT_FLOAT_EQ(body->Mass(), 5);
}

TEST(RigidbodyTest, FrozenRotationAxesHoldUnderTorque)
{
    struct Case
    {
        RigidbodyConstraints locks;
        Vector3 expectedSpin; // per-axis: 1 = free to spin, 0 = held
    };
    for (const Case& c :
         {Case{RigidbodyConstraints::None, {1, 1, 1}}, Case{RigidbodyConstraints::FreezeRotation, {0, 0, 0}},
          Case{RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ, {0, 1, 0}}})
    {
        // Prints the flag value with a failure, since the loop runs the same checks for three lock
        // sets.
        SCOPED_TRACE(static_cast<int>(c.locks));
        World world;
        Rigidbody* body = nullptr;
        world.LoadScene("s",
                        [&]
                        {
                            GameObject& g = GameObject::Create("Hero");
                            body = &g.AddComponent<Rigidbody>();
                            body->SetUseGravity(false);
                            body->SetAngularDrag(0);
                            g.AddComponent<CapsuleCollider>();
                            body->SetConstraints(c.locks);
                        });
        for (int i = 0; i < 10; ++i)
        {
            body->AddTorque({3, 3, 3}, ForceMode::Impulse);
            // Tries to spin the locked axes directly, on top of the queued torque. It also resets
            // the free axes to 1 in each round, so a final speed above 1 comes from the last
            // torque and not from ten rounds adding up.
            body->SetAngularVelocity({1, 1, 1});
            world.RunFrames(1);
        }
        const Vector3 w = body->AngularVelocity();
        for (int axis = 0; axis < 3; ++axis)
        {
            if (c.expectedSpin[axis] == 0)
            {
                // A held axis must be exactly zero; a lock that merely damped the spin would leave
                // a remainder and fail.
                EXPECT_EQ(w[axis], 0) << "axis " << axis;
            }
            else
            {
                EXPECT_GT(w[axis], 1) << "axis " << axis;
            }
        }
        const Quaternion q = body->transform().Rotation();
        const float turned = math::Angle(q, math::Identity());
        if (c.expectedSpin == Vector3(0))
        {
            EXPECT_NEAR(turned, 0, 1e-3f);
        }
        else
        {
            // Angle is in degrees. Ten steps last 0.2 s, and at 1 rad/s or more that is at least
            // about 11 degrees, well clear of the limit of 5.
            EXPECT_GT(turned, 5);
        }
        // With X and Z locked only yaw is left, which turns the body without tilting its up axis.
        if (c.expectedSpin == Vector3(0, 1, 0))
        {
            EXPECT_NEAR(glm::dot(body->transform().Up(), math::Up()), 1, 1e-4f); // stays upright
        }
    }
}

TEST(RigidbodyTest, FrozenHeightHoldsAgainstGravityForcesAndSetVelocity)
{
    World world;
    Rigidbody* body = nullptr;
    world.LoadScene("s",
                    [&]
                    {
                        // The last two arguments are the radius and whether gravity acts. The
                        // short form of MakeBall leaves gravity off, so tests that need a fall
                        // have to ask for it.
                        body = &MakeBall("Ball", {0, 3, 0}, 0.25f, true);
                        body->SetConstraints(RigidbodyConstraints::FreezePositionY);
                    });
    for (int i = 0; i < 10; ++i)
    {
        body->AddForce({0, 500, 0}, ForceMode::Force);
        body->AddForce({0, 3, 0}, ForceMode::Impulse);
        body->SetVelocity({1, 5, 0});
        // Read before the step: the setter itself drops the locked Y part, while X = 1 is kept and
        // carries the ball sideways.
        EXPECT_EQ(body->Velocity().y, 0);
        world.RunFrames(1);
    }
    EXPECT_EQ(body->transform().Position().y, 3);
    EXPECT_EQ(body->Velocity().y, 0);
    // Locking Y must not hold X: 1 m/s for ten steps is 0.2 m.
    EXPECT_NEAR(body->transform().Position().x, 10 * kStep, 1e-4f);

    // Releasing the lock must not release the pushes made while it held. Had the upward forces
    // been stored, the ball would shoot up and not sink below 3.
    body->SetConstraints(RigidbodyConstraints::None);
    world.RunFrames(5);
    EXPECT_LT(body->transform().Position().y, 3);
}

TEST(RigidbodyTest, GravityPullsOnlyWhileSwitchedOn)
{
    World world;
    Rigidbody* body = nullptr;
    world.LoadScene("s", [&] { body = &MakeBall("Ball", {0, 100, 0}); });
    world.RunFrames(25);
    EXPECT_EQ(body->transform().Position().y, 100);

    body->SetUseGravity(true);
    world.RunFrames(25);
    // Half a second of fall: 9.81 * 25 * 0.02 = 4.905 m/s downwards, so no drag is slowing the
    // ball.
    EXPECT_NEAR(body->Velocity().y, -9.81f * 25 * kStep, 1e-3f);

    Physics::SetGravity({0, -1, 0});
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -1, 0));
    // Gravity changes speed from here on and leaves the speed already gained, so only the
    // difference is compared: 10 steps at 1 m/s² add 0.2 m/s.
    const float before = body->Velocity().y;
    world.RunFrames(10);
    EXPECT_NEAR(body->Velocity().y - before, -10 * kStep, 1e-3f);
}

TEST(RigidbodyTest, KinematicBodyGoesOnlyWhereToldAndPushesOthers)
{
    World world;
    Rigidbody* mover = nullptr;
    Rigidbody* ball = nullptr;
    world.LoadScene("s",
                    [&]
                    {
                        GameObject& g = GameObject::Create("Pusher");
                        mover = &g.AddComponent<Rigidbody>();
                        mover->SetIsKinematic(true);
                        g.AddComponent<BoxCollider>();
                        ball = &MakeBall("Ball", {2, 0, 0});
                    });
    // A kinematic body ignores forces; at 100 m/s it would otherwise be 10 m away after five
    // frames.
    mover->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    world.RunFrames(5);
    EXPECT_EQ(mover->transform().Position(), Vector3(0));

    // Ends at first contact. Twenty moves of 0.1 would bring the pusher's centre to x = 2, where
    // the ball's centre starts, so contact has to come within the loop.
    for (int i = 1; i <= 20 && ball->Velocity().x == 0; ++i)
    {
        mover->MovePosition({0.1f * static_cast<float>(i), 0, 0});
        EXPECT_NEAR(mover->Position().x, 0.1f * static_cast<float>(i - 1), 1e-5f); // moves at the step
        world.RunFrames(1);
        EXPECT_NEAR(mover->transform().Position().x, 0.1f * static_cast<float>(i), 1e-5f);
        // The step derives a velocity from the distance covered, 0.1 / 0.02 = 5 m/s, and that
        // motion is what drives the ball away.
        EXPECT_NEAR(mover->Velocity().x, 0.1f / kStep, 1e-2f); // swept there, not placed
    }
    EXPECT_GT(ball->Velocity().x, 0);
}

TEST(RigidbodyTest, BodyFollowsATransformMovedByHand)
{
    World world;
    Rigidbody* body = nullptr;
    world.LoadScene("s", [&] { body = &MakeBall("Ball", {0, 10, 0}, 0.25f, true); });
    world.RunFrames(10);
    const float fallSpeed = body->Velocity().y;
    // Guards the later check: ten steps give about -1.96 m/s, a speed large enough that losing it
    // in the move would show.
    ASSERT_LT(fallSpeed, -1);

    body->transform().SetPosition({5, 20, 0});
    // The body reports the new place at once, without waiting for a step to copy the transform.
    EXPECT_EQ(body->Position(), Vector3(5, 20, 0));
    // Queries see the new place before any step.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 30, 0}, {0, -1, 0}, hit));
    // Top of the ball: centre 20 plus radius 0.25.
    EXPECT_NEAR(hit.point.y, 20.25f, 1e-4f);

    world.RunFrames(1);
    EXPECT_NEAR(body->transform().Position().x, 5, 1e-5f);
    EXPECT_NEAR(body->Velocity().y, fallSpeed - 9.81f * kStep, 1e-3f); // velocity kept
    // One step at about -2.16 m/s takes the ball from 20 to roughly 19.96, so the fall goes on
    // from the new place.
    EXPECT_NEAR(body->transform().Position().y, 20 + body->Velocity().y * kStep, 1e-4f);
}

// A collider that shaped a body stays where the body left it once the body goes.
TEST(RigidbodyTest, ColliderOfARemovedBodyStaysWhereTheBodyLeftIt)
{
    World world;
    Rigidbody* body = nullptr;
    world.LoadScene("s", [&] { body = &MakeBall("Ball", {0, 10, 0}, 0.25f, true); });
    world.RunFrames(30);
    const float y = body->transform().Position().y;
    // After 0.6 s the ball has dropped about 1.8 m, far enough to tell its present place from its
    // starting height in the raycast below.
    ASSERT_LT(y, 9);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 30, 0}, {0, -1, 0}, hit)); // syncs what the step moved
    EXPECT_EQ(hit.rigidbody, body);
    // Takes the body out of the simulation while the collider stays enabled, so the ray still hits
    // it but finds no rigidbody attached.
    body->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 30, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, y + 0.25f, 1e-4f);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST(RigidbodyTest, OwnCollidersNeverPushTheBody)
{
    World world;
    Rigidbody* body = nullptr;
    world.LoadScene("s",
                    [&]
                    {
                        GameObject& g = GameObject::Create("Hero");
                        body = &g.AddComponent<Rigidbody>();
                        body->SetUseGravity(false);
                        g.AddComponent<CapsuleCollider>();
                        GameObject& hurt = GameObject::Create("HurtBox", g.transform());
                        // Overlaps the capsule on the parent. Both shapes belong to the one body,
                        // and if they collided with each other the overlap would push the hero off
                        // the origin.
                        hurt.AddComponent<BoxCollider>().SetSize({0.8f, 0.8f, 0.8f});
                    });
    world.RunFrames(20);
    EXPECT_EQ(body->transform().Position(), Vector3(0));
    EXPECT_EQ(body->Velocity(), Vector3(0));
}

TEST(RigidbodyTest, IgnoredLayerPairsPassThrough)
{
    World world;
    Rigidbody* ghost = nullptr;
    Rigidbody* solid = nullptr;
    world.LoadScene("s",
                    [&]
                    {
                        MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
                        ghost = &MakeBall("Ghost", {-2, 1, 0}, 0.25f, true);
                        ghost->gameObject().SetLayer(9);
                        solid = &MakeBall("Solid", {2, 1, 0}, 0.25f, true);
                    });
    // Set before the first frame, so the ghost never rests on the ground. The pair has no order:
    // it is set as (0, 9) and read back as (9, 0).
    Physics::IgnoreLayerCollision(0, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 0));
    world.RunFor(1.5);
    // The ground fills y from -1 to 0, so below -1 means the ghost went right through. The solid
    // ball stops with its centre one radius, 0.25, above the top.
    EXPECT_LT(ghost->transform().Position().y, -1);
    EXPECT_NEAR(solid->transform().Position().y, 0.25f, 0.02f);
}

TEST(RigidbodyTest, RestingBodySleepsAndWakesWhenPushed)
{
    World world;
    Rigidbody* body = nullptr;
    world.LoadScene("s",
                    [&]
                    {
                        MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
                        body = &MakeBall("Ball", {0, 0.5f, 0}, 0.25f, true);
                    });
    ASSERT_TRUE(world.RunUntil([&] { return body->IsSleeping(); }, 5));
    EXPECT_NEAR(body->transform().Position().y, 0.25f, 0.02f);

    body->SetVelocity({1, 0, 0});
    // Setting a velocity wakes the body immediately; a body left asleep would not move in the next
    // frame.
    EXPECT_FALSE(body->IsSleeping());
    world.RunFrames(1);
    EXPECT_GT(body->transform().Position().x, 0);

    // Called while the ball still rolls. Awake it would cover up to about 0.1 m in five frames, so
    // the exact position check shows that sleep stops it dead.
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    const Vector3 at = body->transform().Position();
    world.RunFrames(5);
    EXPECT_EQ(body->transform().Position(), at);
}

TEST(RigidbodyTest, InterpolatedBodyIsDrawnBetweenStepsWhileGameCodeSeesTheStep)
{
    World::Settings settings;
    // Half a physics step per frame, so every second frame completes a step and the one between
    // lands halfway.
    settings.frameTime = 0.01f;
    World world(settings);
    Rigidbody* body = nullptr;
    world.LoadScene("s",
                    [&]
                    {
                        body = &MakeBall("Ball", {0, 0, 0});
                        body->SetInterpolation(RigidbodyInterpolation::Interpolate);
                        body->SetVelocity({1, 0, 0});
                    });
    world.RunFrames(2); // the second frame completes a step; drawing trails it by up to one step
    const float simulated = body->transform().Position().x;
    ASSERT_NEAR(simulated, kStep, 1e-5f);
    // Column 3 of the matrix is the translation. The step has only just completed and no time has
    // accumulated past it, so the drawn place is still the one before it, x = 0.
    EXPECT_NEAR(body->transform().RenderMatrix()[3].x, 0, 1e-5f);

    world.RunFrames(1); // half a step accumulated
    EXPECT_EQ(body->transform().Position().x, simulated);
    // Halfway from 0 to 0.02 the ball is drawn at 0.01, while Position() keeps the stepped value.
    EXPECT_NEAR(body->transform().RenderMatrix()[3].x, simulated / 2, 1e-5f);

    body->SetInterpolation(RigidbodyInterpolation::None);
    // Switching interpolation off takes effect without a frame: the drawn matrix falls back to the
    // simulated one.
    EXPECT_EQ(body->transform().RenderMatrix(), body->transform().LocalToWorldMatrix());
}
} // namespace
} // namespace platform::test
