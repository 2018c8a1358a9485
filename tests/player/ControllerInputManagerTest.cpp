/*
 * Follows scripted axes and buttons through ControllerInputManager into the hero's
 * CharacterController. The fixture builds the hero without a driver, so the input manager is what
 * moves him. Input is read in a frame's update, after that frame's physics step, so a value
 * reaches the controller one step later and the tests that check the hero's motion run further
 * frames.
 */
#include "tests/player/HeroFixture.h"

#include "platform/input/Input.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;
using namespace game;
using namespace game::test;

namespace
{
struct Fixture
{
    World w;
    HeroScene hero;
    // Created in the scene but not handed to the hero. A test that wants camera-relative moves
    // must put it into hero.camera itself.
    Ref<Transform> camera;
    Fixture()
    {
        w.LoadScene("Hero", [&] {
            hero.Build({.driver = false});
            camera = GameObject::Create("Camera").transform();
        });
        w.RunFrames(1);
    }
    ControllerInputManager& input() { return *hero.input; }
};

void ExpectVector(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}
} // namespace

TEST(ControllerInputManager, FullStickWalksAtHalfUntilRunIsToggled)
{
    Fixture f;
    Input::Script().Hold("Vertical", 1);
    f.w.RunFrames(3);
    ExpectVector(f.input().m_Move, {0, 0, 0.5f});
    EXPECT_NEAR(f.hero.controller->m_ForwardAmount, 0.5f, 1e-4f) << "below the run threshold";

    // One press flips m_Run once, although three frames pass. The axis is still held, so the move
    // grows from 0.5 to 1 with no new axis input.
    Input::Script().Press("Run");
    f.w.RunFrames(3);
    EXPECT_TRUE(f.input().m_Run);
    ExpectVector(f.input().m_Move, {0, 0, 1});
    EXPECT_NEAR(f.hero.controller->m_ForwardAmount, 1, 1e-4f);

    Input::Script().Press("Run");
    f.w.RunFrames(3);
    EXPECT_FALSE(f.input().m_Run);
    ExpectVector(f.input().m_Move, {0, 0, 0.5f});
}

TEST(ControllerInputManager, MovesAlongTheCameraOrTheWorldAxes)
{
    struct Case
    {
        const char* name;
        bool camera;
        Vector3 cameraEuler;
        const char* axis;
        Vector3 move;
    };
    const float s = 0.5f * std::sqrt(0.75f); // half of cos 30
    // Camera directions are used as they are, without flattening. Looking 30 degrees down, forward
    // is (0, -0.5, 0.866), and the walking half of it is (0, -0.25, 0.433). A yaw of 90 turns
    // forward into +X.
    for (const Case& c : {Case{"no camera, forward", false, {}, "Vertical", {0, 0, 0.5f}},
                          Case{"no camera, sideways", false, {}, "Horizontal", {0.5f, 0, 0}},
                          Case{"camera turned right", true, {0, 90, 0}, "Vertical", {0.5f, 0, 0}},
                          Case{"camera looking down", true, {30, 0, 0}, "Vertical", {0, -0.25f, s}}})
    {
        SCOPED_TRACE(c.name);
        Fixture f;
        if (c.camera)
        {
            f.camera->SetRotation(math::Euler(c.cameraEuler));
            f.hero.camera->SetValue(f.camera.Get());
        }
        Input::Script().Hold(c.axis, 1);
        f.w.RunFrames(2);
        ExpectVector(f.input().m_Move, c.move);
    }
}

TEST(ControllerInputManager, WithControlsOffNothingIsReadAndTheHeroGetsZeroMoves)
{
    Fixture f;
    // Switched off before any input is scripted, so the presses fall wholly within the time
    // without control.
    f.input().CanControl = false;
    Input::Script().Hold("Vertical", 1);
    Input::Script().Press("Fire1");
    Input::Script().Press("Run");
    Input::Script().Press("Interact");
    f.w.RunFrames(4);
    EXPECT_FALSE(f.input().m_AttackInput);
    EXPECT_FALSE(f.input().Interact);
    EXPECT_FALSE(f.input().m_Run);
    EXPECT_EQ(f.input().m_Move, Vector3(0));
    EXPECT_EQ(f.hero.controller->m_ForwardAmount, 0);
    EXPECT_NEAR(f.hero.Velocity().z, 0, 1e-4f);

    f.input().CanControl = true;
    f.w.RunFrames(3);
    // The axis is still held, so walking resumes by itself. An amount of 0.5 rather than 1 also
    // shows that the Run press made meanwhile was not applied late.
    EXPECT_NEAR(f.hero.controller->m_ForwardAmount, 0.5f, 1e-4f);
}

TEST(ControllerInputManager, JumpLatchedBeforeControlsGoOffFiresWhenTheyReturn)
{
    Fixture f;
    Input::Script().Press("Jump");
    f.w.RunFrames(1); // read in this frame's update, after its physics step
    ASSERT_TRUE(f.input().m_Jump);
    f.input().CanControl = false;
    f.w.RunFrames(5);
    EXPECT_TRUE(f.input().m_Jump) << "kept while controls are off";
    EXPECT_TRUE(f.hero.controller->m_IsGrounded);

    f.input().CanControl = true;
    // One frame is enough: its physics step uses the jump latched earlier, and no new press is
    // scripted.
    f.w.RunFrames(1);
    EXPECT_FALSE(f.input().m_Jump);
    EXPECT_FALSE(f.hero.controller->m_IsGrounded);
    EXPECT_GT(f.hero.Velocity().y, 10);
}
