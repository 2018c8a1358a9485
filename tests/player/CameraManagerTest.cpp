#include "tests/player/HeroFixture.h"

#include "core/EventManager.h"
#include "player/CameraManager.h"
#include "player/PointerCapture.h"

#include "platform/input/Input.h"
#include "platform/runtime/Application.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;
using namespace game;
using namespace game::test;

namespace
{
constexpr Vector3 kTargetOffset{0, 1.6f, 0};

/// A hero with its follow target, and a camera rig that takes both over on OnGameInit.
struct Fixture
{
    World w;
    HeroScene hero;
    Ref<CameraManager> rig;
    Ref<Transform> target;
    std::shared_ptr<TransformVar> player = std::make_shared<TransformVar>();
    std::shared_ptr<TransformVar> lookAt = std::make_shared<TransformVar>();
    Fixture()
    {
        w.LoadScene("Rig", [&] {
            hero.Build({.driver = false});
            auto& t = GameObject::Create("CameraLookAtPoint", hero.controller->transform());
            t.transform().SetLocalPosition(kTargetOffset);
            target = t.transform();
            auto& manager = GameObject::Create("CameraRig").AddComponent<CameraManager>();
            manager.m_Player = player;
            manager.CameraLookAtPoint = lookAt;
            rig = manager;
        });
        player->SetValue(hero.controller->transform());
        lookAt->SetValue(target.Get());
        EventManager::OnGameInitInvoke();
    }
    float Pitch() const
    {
        const float x = target->LocalEulerAngles().x;
        return x > 180 ? x - 360 : x;
    }
};
} // namespace

TEST(CameraManager, TakesTheFollowTargetOffTheHeroOnGameInit)
{
    Fixture f;
    EXPECT_EQ(f.target->Parent(), nullptr);
    EXPECT_EQ(f.rig->FollowTarget.Get(), f.target.Get());
    EXPECT_EQ(f.rig->FollowTargetOffset, kTargetOffset);
    EXPECT_EQ(f.rig->Controller.Get(), f.hero.input.Get());
}

TEST(CameraManager, FollowTargetKeepsItsOffsetInWorldAxes)
{
    Fixture f;
    Transform& hero = f.hero.controller->transform();
    hero.SetPositionAndRotation({5, 0, -3}, math::Euler(0, 90, 0));
    f.w.RunFrames(1);
    const Vector3 expected = hero.Position() + kTargetOffset;
    EXPECT_NEAR(glm::length(f.target->Position() - expected), 0, 1e-4f);
}

TEST(CameraManager, PitchStopsAtTheClampWhileYawTurnsFreely)
{
    Fixture f;
    // Mouse down pitches the target down by m_TurnSpeed degrees a step.
    Input::Script().Hold("Mouse Y", -1);
    f.w.RunFrames(10);
    EXPECT_NEAR(f.Pitch(), 15, 1e-3f);
    f.w.RunFrames(60);
    EXPECT_NEAR(f.Pitch(), f.rig->ClampNormalMax, 1e-3f);
    Input::Script().Hold("Mouse Y", 1);
    f.w.RunFrames(200);
    EXPECT_NEAR(f.Pitch(), -f.rig->ClampNormalMin, 1e-3f);

    Input::Script().Release("Mouse Y");
    f.target->SetRotation(math::Identity());
    Input::Script().Hold("Mouse X", 1);
    f.w.RunFrames(300);
    // 300 steps of 1.5 degrees: 450, a full turn and a quarter.
    EXPECT_NEAR(f.target->EulerAngles().y, 90, 1e-2f);
    EXPECT_NEAR(f.Pitch(), 0, 1e-3f);
}

TEST(CameraManager, WithControlsOffTheFollowTargetStaysPut)
{
    Fixture f;
    f.w.RunFrames(1);
    const Vector3 position = f.target->Position();
    const Quaternion rotation = f.target->Rotation();
    f.hero.input->CanControl = false;
    Input::Script().Hold("Mouse X", 1);
    f.hero.controller->transform().SetPosition({10, 0, 10});
    f.w.RunFrames(5);
    EXPECT_EQ(f.target->Position(), position);
    EXPECT_EQ(f.target->Rotation(), rotation);
    EXPECT_EQ(f.rig->x, 0);
    EXPECT_EQ(f.rig->y, 0);
}

TEST(CameraManager, ResetBackFacesTheHerosHeading)
{
    Fixture f;
    f.hero.controller->transform().SetRotation(math::Euler(0, 120, 0));
    f.target->SetRotation(math::Euler(30, -40, 0));
    f.rig->CameraResetBack();
    EXPECT_NEAR(math::Angle(f.target->Rotation(), math::Euler(0, 120, 0)), 0, 0.1f);
}

// One look step far larger than the room left to the limit: the pitch stops at the limit on
// the side it was pushed to, and the view never flips over the pole.
TEST(CameraManager, OneLargeStepStopsAtThePitchLimitOnItsOwnSide)
{
    for (const float step : {20.0f, 100.0f, 190.0f, 400.0f})
        for (const float side : {1.0f, -1.0f})
        {
            SCOPED_TRACE(::testing::Message() << "step " << step << " side " << side);
            Fixture f;
            f.target->SetRotation(math::Euler(side * 70, 30, 0));
            f.rig->m_TurnSpeed = step;
            // Mouse down (negative Y) pitches down, towards positive pitch.
            Input::Script().Press("Mouse Y", -side);
            f.w.RunFrames(2);
            EXPECT_NEAR(f.Pitch(), side * 75, 1e-3f);
            const Vector3 euler = f.target->EulerAngles();
            EXPECT_NEAR(math::DeltaAngle(euler.y, 30), 0, 1e-3f);
            EXPECT_NEAR(math::DeltaAngle(euler.z, 0), 0, 1e-3f);
        }
}

// Panels, pause, dialogue and focus shots all take the hero's control away; each of them, focus
// loss and the rig going away free the pointer.
TEST(PointerCapture, CapturedOnlyWhileTheMousePlayerSteersTheHero)
{
    Fixture f;
    f.rig->gameObject().AddComponent<PointerCapture>();
    f.w.RunFrames(1);
    EXPECT_FALSE(Input::CursorLocked()) << "fingers play until a mouse or key is used";
    Input::Feed(InputEvent::MouseMove({5, 5}, {1, 0}));
    f.w.RunFrames(1);
    EXPECT_TRUE(Input::CursorLocked());

    f.hero.input->CanControl = false;
    f.w.RunFrames(1);
    EXPECT_FALSE(Input::CursorLocked());
    f.hero.input->CanControl = true;
    f.w.RunFrames(1);
    EXPECT_TRUE(Input::CursorLocked());

    Application::SetFocused(false);
    f.w.RunFrames(1);
    EXPECT_FALSE(Input::CursorLocked());
    Application::SetFocused(true);
    f.w.RunFrames(1);
    EXPECT_TRUE(Input::CursorLocked());

    Destroy(f.rig->gameObject());
    f.w.RunFrames(1);
    EXPECT_FALSE(Input::CursorLocked());
}
