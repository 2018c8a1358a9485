/*
 * Drives the hero's CharacterController through moves, jumps, falls and animator flags, and calls
 * Grounder directly, to pin down speed, turning and ground contact. A test builds a World, loads a
 * scene into it, sets what the driver or the animator should ask for, runs frames and then reads
 * the controller's fields, the body's velocity or the animator. Time-dependent expectations are
 * computed from the frame time and Physics::Gravity, so they follow the world's settings. The
 * Grounder tests swap the hero for a bare probe over a slab.
 */
#include "tests/player/HeroFixture.h"

#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace platform;
using namespace platform::test;
using namespace game;
using namespace game::test;

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;

float HorizontalSpeed(const Vector3& v) { return std::hypot(v.x, v.z); }

// The world is declared first, so it is built before the hero's references and destroyed after
// them. Options pass unchanged to HeroScene::Build, and a test names just the ones it needs to
// differ.
struct Fixture
{
    World w;
    HeroScene hero;
    explicit Fixture(const HeroOptions& o = {})
    {
        w.LoadScene("Hero", [&] { hero.Build(o); });
    }
};
} // namespace

TEST(CharacterController, GroundSpeedFollowsTheRunThresholdWithoutRootMotion)
{
    struct Case
    {
        float forward;
        float speed; // walk 2 below 0.75, else the top of the run range (5), times the forward amount
        float runAmount;
    };
    // 0.74 and 0.75 lie on either side of the run threshold: 2 * 0.74 = 1.48, but 5 * 0.75 = 3.75.
    // The last row asks for 2 and must end like 1, because the forward amount is capped at 1. The
    // run amount is 100 times the capped value.
    for (const Case& c : {Case{0.5f, 1.0f, 50}, Case{0.74f, 1.48f, 74}, Case{0.75f, 3.75f, 75}, Case{1, 5, 100},
                          Case{2, 5, 100}})
    {
        SCOPED_TRACE(c.forward);
        Fixture f;
        f.hero.driver->move = {0, 0, c.forward};
        f.w.RunFrames(5);
        EXPECT_NEAR(f.hero.controller->m_ForwardAmount, std::min(c.forward, 1.0f), 1e-5f);
        EXPECT_NEAR(f.hero.controller->m_RunAmount, c.runAmount, 1e-3f);
        EXPECT_NEAR(f.hero.Velocity().z, c.speed, 1e-3f);
        EXPECT_NEAR(f.hero.Velocity().x, 0, 1e-4f);
        EXPECT_TRUE(f.hero.controller->m_IsGrounded);
    }
}

TEST(CharacterController, TurnRateBlendsFromStationaryToMovingByTheForwardAmount)
{
    struct Case
    {
        const char* name;
        Vector3 move;
        float heading;  // radians
        float rate;     // degrees per second
        bool grounded;
    };
    const float diagonal = std::sqrt(0.5f);
    // The ground rate is 180 plus 180 times the forward amount, so the diagonal gives about 307
    // degrees per second. Straight back and right both blend as zero forward and stay at 180. In
    // the air the rate is a flat 50 for the backward move.
    for (const Case& c : {Case{"straight back", {0, 0, -1}, kPi, 180, true},
                          Case{"right", {1, 0, 0}, kPi / 2, 180, true},
                          Case{"forward right", {diagonal, 0, diagonal}, kPi / 4, 180 + 180 * diagonal, true},
                          Case{"back in the air", {0, 0, -1}, kPi, 50, false}})
    {
        SCOPED_TRACE(c.name);
        Fixture f({.ground = c.grounded, .start = {0, c.grounded ? 0.0f : 30.0f, 0}});
        f.hero.driver->move = c.move;
        // Exactly one frame: once the hero has turned, the remaining heading is smaller and the
        // single-step product below would no longer hold.
        f.w.RunFrames(1);
        EXPECT_NEAR(f.hero.controller->m_TurnAmount, c.heading, 1e-4f);
        EXPECT_EQ(f.hero.controller->m_IsGrounded, c.grounded);
        // The heading in radians is used as a plain factor on a rate in degrees per second. The
        // diagonal turns at 0.785 * 307.3, about 241 degrees per second, and this is scaled by the
        // frame time.
        const float expected = c.heading * c.rate * f.w.FrameTime();
        EXPECT_NEAR(f.hero.Yaw(), expected, 1e-2f);
    }
}

TEST(CharacterController, JumpZeroesTheGroundCheckSoTheRisingHeroFindsNoGroundThenLands)
{
    Fixture f;
    CharacterController& c = *f.hero.controller;
    // Rays long enough to reach the ground from a hand's width up.
    c.m_GroundCheckDistance = c.m_OrigGroundCheckDistance = 0.6f;
    // The working values and their m_Orig twins are set together, because the jump zeroes the
    // working ones and the landing is expected to bring them back to the twins.
    c.m_GroundCheckDistanceOffset = c.m_OrigGroundCheckOffsetDistance = 0.5f;
    f.w.RunFrames(3);
    ASSERT_TRUE(c.m_IsGrounded);
    f.hero.driver->jump = true;
    f.w.RunFrames(1);
    EXPECT_FALSE(c.m_IsGrounded);
    EXPECT_EQ(c.m_GroundCheckDistance, 0);
    EXPECT_EQ(c.m_GroundCheckDistanceOffset, 0);
    EXPECT_FALSE(f.hero.animator->ApplyRootMotion());
    // In the take-off step the jump power is reduced by one frame of plain gravity.
    // m_GravityMultiplier plays no part yet.
    EXPECT_NEAR(f.hero.Velocity().y, c.m_JumpPower + Physics::Gravity().y * f.w.FrameTime(), 1e-3f);

    // The next check runs with zero-length rays although the feet are a hand's width up.
    f.w.RunFrames(1);
    // This height check gives the next line its meaning: the ground is near enough for the
    // configured rays, so being airborne must come from the zeroed ones.
    EXPECT_LT(c.transform().Position().y, c.m_OrigGroundCheckOffsetDistance) << "configured rays would reach";
    EXPECT_FALSE(c.m_IsGrounded);
    EXPECT_TRUE(c.m_Jumping) << "the jump state set it";
    EXPECT_FLOAT_EQ(c.m_GroundCheckDistance, 0.01f) << "rising: rays only around the feet";

    ASSERT_TRUE(f.w.RunUntil([&] { return c.m_IsGrounded; }, 3));
    EXPECT_FLOAT_EQ(c.m_GroundCheckDistance, c.m_OrigGroundCheckDistance);
    EXPECT_FLOAT_EQ(c.m_GroundCheckDistanceOffset, c.m_OrigGroundCheckOffsetDistance);
    f.w.RunFrames(2);
    // The landing state may still be fading in when it is sampled, so it counts as either the
    // current or the next state.
    EXPECT_TRUE(f.hero.animator->GetCurrentAnimatorStateInfo(0).IsName(State::Land) ||
                f.hero.animator->GetNextAnimatorStateInfo(0).IsName(State::Land));
    EXPECT_FALSE(f.hero.animator->GetBool(Param::Jumping));
    f.w.RunFrames(30);
    EXPECT_TRUE(c.m_IsGrounded);
    EXPECT_NEAR(c.transform().Position().y, 0, 1e-3f) << "eased onto the ground";
}

TEST(CharacterController, AirborneGravityIsTheMultipleOfNormalGravityWhateverTheBodysMass)
{
    for (float multiplier : {1.0f, 2.0f, 4.0f})
    {
        SCOPED_TRACE(multiplier);
        Fixture f({.ground = false, .start = {0, 100, 0}});
        f.hero.controller->m_GravityMultiplier = multiplier;
        const int steps = 20;
        f.w.RunFrames(steps);
        EXPECT_FALSE(f.hero.controller->m_IsGrounded);
        // From rest, speed is acceleration times elapsed time, so a multiplier of 4 must give four
        // times the speed of a multiplier of 1. The start 100 up, with no ground, keeps the fall
        // uninterrupted.
        const float expected = multiplier * Physics::Gravity().y * f.w.FrameTime() * steps;
        EXPECT_NEAR(f.hero.Velocity().y, expected, std::abs(expected) * 0.01f);
    }
}

namespace
{
/// Samples the body's vertical velocity at every physics step, with the physics clock.
class FallRecorder : public Component
{
public:
    // Must be set before the first physics step, since FixedUpdate reads through it without a
    // check.
    Ref<Rigidbody> body;
    std::vector<std::pair<double, float>> samples;
    void FixedUpdate() override { samples.emplace_back(Time::GameTime(), body->Velocity().y); }
};
} // namespace

TEST(CharacterController, FallAccelerationIsTheMultipleOfGravityAtAnyFrameRateWithControlsOnOrOff)
{
    // The game's own 30 Hz physics step under faster and slower frames.
    for (const float frame : {0.005f, 0.0166f, 0.033f})
        for (const bool control : {true, false})
        {
            SCOPED_TRACE(testing::Message() << "frame " << frame << " control " << control);
            World::Settings settings;
            settings.frameTime = frame;
            World w(settings);
            HeroScene hero;
            Ref<FallRecorder> recorder;
            w.LoadScene("Fall", [&] {
                hero.Build({.driver = false, .ground = false, .start = {0, 500, 0}});
                recorder = hero.controller->gameObject().AddComponent<FallRecorder>();
                recorder->body = hero.body;
            });
            // The physics step stays at 0.033 s while the frame time varies. With 0.005 s frames,
            // about 6.6 frames pass per step, so gravity applied per frame instead of per step
            // would show up as a wrong slope.
            Time::SetFixedDeltaTime(0.033f);
            hero.input->CanControl = control;
            w.RunFor(0.2);
            // Drops the samples from the first 0.2 s, so the start of the fall has no influence on
            // the measured slope.
            recorder->samples.clear();
            w.RunFor(1.5);
            // Keeps front() and back() valid and the time span below above zero. About 45 steps of
            // 0.033 s fit into 1.5 s.
            ASSERT_GE(recorder->samples.size(), 10u);
            const auto [t0, v0] = recorder->samples.front();
            const auto [t1, v1] = recorder->samples.back();
            // The slope between the first and last sample needs just the change in speed, so the
            // speed already reached when recording restarts cancels out.
            const float acceleration = (v1 - v0) / static_cast<float>(t1 - t0);
            const float expected = hero.controller->m_GravityMultiplier * Physics::Gravity().y;
            EXPECT_NEAR(acceleration, expected, std::abs(expected) * 0.03f);
        }
}

TEST(CharacterController, BoostStartAndStopMoveHoldTheBodyStillOnTheGround)
{
    for (auto bool_ : {Param::BoostStart, Param::StopMove})
    {
        SCOPED_TRACE(bool_);
        Fixture f;
        f.hero.driver->move = {0, 0, 1};
        f.w.RunFrames(3);
        // Proves the hero is really running before the flag is set. Otherwise the zero velocity
        // below would show nothing.
        ASSERT_GT(f.hero.Velocity().z, 4);
        f.hero.animator->SetBool(bool_, true);
        f.w.RunFrames(2);
        EXPECT_EQ(f.hero.Velocity(), Vector3(0));
        f.hero.animator->SetBool(bool_, false);
        f.w.RunFrames(2);
        // The driver has held the same move throughout, so clearing the flag alone must bring the
        // speed back.
        EXPECT_GT(f.hero.Velocity().z, 4);
    }
}

TEST(CharacterController, InteractingIgnoresTheMove)
{
    Fixture f;
    f.hero.animator->SetBool(Param::Interacting, true);
    f.w.RunFrames(1); // the copy of the bool is taken at the end of a step
    // The move comes after the flag has been copied. Set earlier, it could act for one step while
    // the controller still held the old value.
    f.hero.driver->move = {1, 0, 1};
    f.w.RunFrames(5);
    const CharacterController& c = *f.hero.controller;
    EXPECT_EQ(c.m_ForwardAmount, 0);
    EXPECT_EQ(c.m_TurnAmount, 0);
    EXPECT_NEAR(f.hero.animator->GetFloat(Param::Forward), 0, 1e-6f);
    EXPECT_NEAR(f.hero.animator->GetFloat(Param::Turn), 0, 1e-6f);
    EXPECT_EQ(HorizontalSpeed(f.hero.Velocity()), 0);
    EXPECT_NEAR(f.hero.Yaw(), 0, 1e-4f);
}

TEST(CharacterController, GroundedHeroIsHeldUprightAndAtTheGroundsHeight)
{
    Fixture f({.start = {0, 0.05f, 0}});
    f.hero.controller->transform().SetRotation(math::Euler(20, 30, 10));
    f.w.RunFrames(1);
    const Quaternion q = f.hero.controller->transform().Rotation();
    // A rotation about the vertical axis alone has zero x and z in its quaternion, so this shows
    // that the 20 degree pitch and the 10 degree roll are gone without fixing the yaw.
    EXPECT_NEAR(q.x, 0, 1e-6f);
    EXPECT_NEAR(q.z, 0, 1e-6f);
    EXPECT_TRUE(HasConstraints(f.hero.body->Constraints(),
                               RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY));
    // The ground check, not physics, brings the feet down onto the ground.
    f.w.RunFrames(30);
    EXPECT_NEAR(f.hero.controller->transform().Position().y, 0, 1e-3f);
}

TEST(CharacterController, WalkingOffAnEdgeFallsUnderExtraGravity)
{
    Fixture f({.ground = false, .start = {0, 5, 0}});
    f.w.RunFrames(1);
    EXPECT_FALSE(f.hero.controller->m_IsGrounded);
    // The height lock of a grounded hero has to be released here, or gravity could not move the
    // body down.
    EXPECT_FALSE(HasConstraints(f.hero.body->Constraints(), RigidbodyConstraints::FreezePositionY));
    EXPECT_LT(f.hero.Velocity().y, 0);
}

TEST(CharacterController, WithoutAGrounderTheErrorIsLoggedAndTheHeroStandsStill)
{
    Fixture f({.withGrounder = false});
    // The count is taken before the test runs any frame, so the message must come from building
    // the scene, and just once.
    EXPECT_EQ(f.w.Log().Count("There is No Grounder Assign To this Object"), 1u);
    f.hero.driver->move = {0, 0, 1};
    f.w.RunFrames(5);
    EXPECT_EQ(f.hero.controller->m_ForwardAmount, 0);
    EXPECT_NEAR(HorizontalSpeed(f.hero.Velocity()), 0, 1e-3f);
}

namespace
{
/// A probe standing `height` above a ground slab on `groundLayer`, after one frame (so the
/// checker has a step time).
struct GroundProbe
{
    World w;
    Ref<Transform> probe;
    Ref<CharacterController> controller;
    GroundProbe(float height, int groundLayer = 0)
    {
        w.LoadScene("Probe", [&] {
            auto& ground = GameObject::Create("Ground");
            ground.SetLayer(groundLayer);
            // The slab is 1 thick and centred at -0.5, so its top is at y = 0 and `height` is the
            // probe's distance to the ground. Its 20 by 20 surface ends 10 from the centre.
            ground.transform().SetPosition({0, -0.5f, 0});
            ground.AddComponent<BoxCollider>().SetSize({20, 1, 20});
            auto& p = GameObject::Create("Probe");
            p.transform().SetPosition({0, height, 0});
            probe = p.transform();
            controller = p.AddComponent<CharacterController>();
        });
        w.RunFrames(1);
    }
};
} // namespace

TEST(Grounder, EmptyOffsetsNeverFindGroundAndLeaveTheTransformAlone)
{
    GroundProbe f(0.05f);
    Grounder empty;
    // A non-zero speed makes the check count: the height would be free to move, yet without
    // offsets there is no ray to move it.
    empty.PositionSpeed = 20;
    EXPECT_FALSE(empty.Grounded(*f.probe, 0.2f, 0.1f, DefaultRaycastLayers, nullptr));
    EXPECT_FLOAT_EQ(f.probe->Position().y, 0.05f);
}

TEST(Grounder, HeightEasesTowardTheMeanOfTheHitsAndTheCurrentHeight)
{
    GroundProbe f(0.1f);
    Grounder g;
    // The middle ray starts past the slab's edge and misses: it counts the current height.
    g.GroundCheckOffset = {{0, 0, 0}, {0, 0, 15}, {0, 0, -1}};
    g.PositionSpeed = 1000; // factor 1: straight to the target
    // One miss among three rays does not make the result false. The slab ends at z = 10, so the
    // offset at 15 misses while 0 and -1 hit.
    ASSERT_TRUE(g.Grounded(*f.probe, 0.2f, 0.2f, DefaultRaycastLayers, nullptr));
    // (0.1 current + 0 + 0.1 miss + 0) / 4
    EXPECT_NEAR(f.probe->Position().y, 0.05f, 1e-5f);
}

TEST(Grounder, ReportsWaterUnderTheLastRay)
{
    for (const bool water : {false, true})
    {
        SCOPED_TRACE(water);
        GroundProbe f(0, water ? LayerMask::NameToLayer("Water") : 0);
        Grounder g;
        // With a single offset, this ray is also the last one, whose surface decides the water
        // flag.
        g.GroundCheckOffset = {{0, 0, 0}};
        // The controller passed here is the object that receives the water flag, so it is read
        // back from there rather than from the Grounder.
        ASSERT_TRUE(g.Grounded(*f.probe, 0.2f, 0.1f, DefaultRaycastLayers, f.controller.Get()));
        EXPECT_EQ(f.controller->WaterHit(), water);
    }
}
