/*
 * Checks the poses that virtual cameras produce when they follow, aim, avoid walls, switch with an
 * animator's state or shake. Scenes are built inside LoadScene with AddBrain and, for third-person
 * cameras, the Follow rig; each test then changes something, runs frames and reads the result from
 * the brain's transform, which is what the viewer sees. The first frame puts the camera at its
 * place without damping, so tests run at least one frame before they disturb anything. The impulse
 * tests share Shake, which records the view frame by frame, and Largest, which reduces a span of
 * frames to its peak.
 */
#include "support/World.h"

#include "platform/animation/Animator.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/ImpulseListener.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/camera/StateDrivenCamera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Transform.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;

namespace
{
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance, const char* what = "")
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

CameraBrain& AddBrain()
{
    auto& main = GameObject::Create("Main Camera");
    main.AddComponent<Camera>();
    // The brain shares its object with the Camera, which lets the composer test fetch the Camera
    // from the brain.
    auto& brain = main.AddComponent<CameraBrain>();
    brain.updateMethod = CameraBrain::UpdateMethod::LateUpdate;
    return brain;
}

/// A follow target and a third-person camera on it, with the default rig.
struct Follow
{
    Transform* target = nullptr;
    VirtualCamera* camera = nullptr;
    CameraBrain* brain = nullptr;
    void Build()
    {
        brain = &AddBrain();
        target = &GameObject::Create("LookAtPoint").transform();
        camera = &GameObject::Create("Gameplay").AddComponent<VirtualCamera>();
        camera->follow = target;
        camera->body = VirtualCamera::Body::ThirdPersonFollow;
    }
    // Reads the brain's position rather than the virtual camera's, so the checks cover the whole
    // path from rig to view.
    Vector3 View() const { return brain->transform().Position(); }
};
} // namespace

TEST(VirtualCamera, ThirdPersonFollowSitsBehindTheShoulderAndTurnsWithTheTarget)
{
    World w;
    Follow f;
    w.LoadScene("s", [&] { f.Build(); });
    w.RunFrames(1);
    // Shoulder (0.5, -0.4) plus the 0.4 arm, then 2 m back.
    ExpectNear(f.View(), {0.5f, 0, -2}, 1e-4f);

    f.target->SetRotation(math::Euler(0, 90, 0));
    // Side 0 mirrors the shoulder offset from x = 0.5 to x = -0.5.
    f.camera->thirdPersonFollow.cameraSide = 0;
    // One frame must be enough: neither the turn of the target nor the change of shoulder may be
    // damped, or the tight tolerance below fails.
    w.RunFrames(1);
    // Facing +X: the left shoulder is toward +Z and "back" is -X.
    ExpectNear(f.View(), {-2, 0, 0.5f}, 1e-4f);
    EXPECT_LT(math::Angle(f.brain->transform().Rotation(), f.target->Rotation()), 0.01f);
}

TEST(VirtualCamera, ThirdPersonFollowLagsByItsDampingAndCatchesUp)
{
    World w;
    Follow f;
    w.LoadScene("s", [&] { f.Build(); });
    w.RunFrames(1);
    f.target->SetPosition({0, 0, 1}); // forward, where the lag is 0.3 s
    w.RunFrames(1);
    // The camera should end at z = -1, so this expression is the distance still to go: 1 m before
    // it moves. A decay that leaves 1% after 0.3 s still leaves about 74% after the first 0.02 s.
    EXPECT_GT(1 - (f.View().z + 2), 0.5f);
    w.RunFrames(14); // 0.3 s: 99% of the way
    // 15 frames since the move make 0.3 s, so about 0.01 m of the 1 m remains.
    EXPECT_NEAR(f.View().z, -1, 0.011f);
    w.RunFrames(50);
    EXPECT_NEAR(f.View().z, -1, 1e-4f);
}

TEST(VirtualCamera, CollisionPullsTheCameraInFrontOfAWallAndItEasesBackOut)
{
    World w;
    Follow f;
    GameObject* wall = nullptr;
    w.LoadScene("s", [&] {
        f.Build();
        // The filter is a bit mask of layers; this one holds layer 0 alone, where the wall starts
        // out.
        f.camera->thirdPersonFollow.cameraCollisionFilter = 1 << 0;
        wall = &GameObject::Create("Wall");
        // The wall stands between the target and the camera's usual place at z = -2. It is 10 m
        // wide, so it also blocks the line to the shoulder at x = 0.5.
        wall->transform().SetPosition({0, 0, -1.5f});
        wall->AddComponent<BoxCollider>().SetSize({10, 10, 0.2f});
    });
    w.RunFrames(1);
    // The wall's face is at z -1.4; the camera keeps its 0.2 m radius off it.
    EXPECT_NEAR(f.View().z, -1.2f, 1e-3);

    wall->SetActive(false);
    w.RunFrames(1);
    // The way back to z = -2 is 0.8 m, and the first frame may cover less than 0.1 m of it.
    // Pulling in, by contrast, was complete in one frame.
    EXPECT_GT(f.View().z, -1.3f); // goes back slowly
    w.RunFrames(200);
    EXPECT_NEAR(f.View().z, -2, 1e-3);

    // A layer outside the filter does not pull the camera in.
    wall->SetLayer(5);
    wall->SetActive(true);
    w.RunFrames(1);
    EXPECT_NEAR(f.View().z, -2, 1e-3);
}

TEST(VirtualCamera, ComposerKeepsTheTargetAtItsScreenPointWithDamping)
{
    World w;
    // Fixes the aspect ratio, on which the horizontal viewport position depends.
    Screen::SetSize(1280, 720);
    Transform* target = nullptr;
    VirtualCamera* v = nullptr;
    CameraBrain* brain = nullptr;
    w.LoadScene("s", [&] {
        brain = &AddBrain();
        target = &GameObject::Create("Target").transform();
        target->SetPosition({3, 1, 10});
        v = &GameObject::Create("Aim").AddComponent<VirtualCamera>();
        v->lookAt = target;
        v->aim = VirtualCamera::Aim::Composer;
        v->composer.screenPosition = {0.7f, 0.4f};
    });
    const Camera& cam = *brain->GetComponent<Camera>();
    w.RunFrames(1);
    // The viewport point is compared directly with screenPosition, so both must use the same
    // origin and direction. The tolerance also shows that the first frame aims exactly, without
    // damping.
    Vector3 p = cam.WorldToViewportPoint(target->Position());
    EXPECT_NEAR(p.x, 0.7f, 1e-3);
    EXPECT_NEAR(p.y, 0.4f, 1e-3);
    EXPECT_NEAR(brain->transform().Right().y, 0, 1e-4); // the horizon stays level

    // The target crosses to the other side of the view, so the camera has to turn left to bring it
    // back to 0.7. One frame later it must still be short of that, and 100 frames, or 2 s, are
    // enough to settle.
    target->SetPosition({-3, 1, 10});
    w.RunFrames(1);
    p = cam.WorldToViewportPoint(target->Position());
    EXPECT_LT(p.x, 0.6f); // still turning
    w.RunFrames(100);
    p = cam.WorldToViewportPoint(target->Position());
    EXPECT_NEAR(p.x, 0.7f, 1e-3);
    EXPECT_NEAR(p.y, 0.4f, 1e-3);
    EXPECT_NEAR(brain->transform().Right().y, 0, 1e-3);
}

TEST(StateDrivenCamera, ShowsTheChildCameraOfTheAnimatorsStateAndTheBrainIgnoresItsChildren)
{
    World w;
    CameraBrain* brain = nullptr;
    Animator* animator = nullptr;
    StateDrivenCamera* sdc = nullptr;
    VirtualCamera *idle = nullptr, *fly = nullptr, *other = nullptr;
    w.LoadScene("s", [&] {
        brain = &AddBrain();
        auto controller = std::make_shared<AnimatorController>("Hero");
        auto& layer = controller->AddLayer("Base");
        layer.AddState("Idle");
        layer.AddState("Fly");
        animator = &GameObject::Create("Hero").AddComponent<Animator>(controller);

        auto& root = GameObject::Create("StateCameras");
        sdc = &root.AddComponent<StateDrivenCamera>();
        sdc->priority = 5;
        sdc->animatedTarget = animator;
        sdc->defaultBlend = {CameraBlendDefinition::Style::Linear, 0.5f, {}};
        // Creates a virtual camera parented to the state-driven one. The parent link is what keeps
        // it out of the brain's own choice.
        auto child = [&](const char* name, float x) {
            auto& g = GameObject::Create(name, root.transform());
            g.transform().SetPosition({x, 0, 0});
            return &g.AddComponent<VirtualCamera>();
        };
        idle = child("IdleCam", 0);
        fly = child("FlyCam", 10);
        idle->priority = fly->priority = 50; // children are not the brain's to choose
        // Only Fly has an instruction, with a wait of 0.1 s before its camera goes live. Idle has
        // none, and the test expects IdleCam to be live in that state even though both children
        // have the same priority.
        sdc->instructions = {{"Fly", fly, 0.1f, 0}};
        other = &GameObject::Create("Other").AddComponent<VirtualCamera>();
        // Lower than the state-driven camera's 5, so this one must lose; it is a real alternative
        // for the brain to reject.
        other->priority = 1;
    });
    w.RunFrames(2);
    EXPECT_EQ(brain->ActiveVirtualCamera(), sdc);
    EXPECT_EQ(sdc->LiveChild(), idle);
    EXPECT_FLOAT_EQ(brain->transform().Position().x, 0);

    animator->Play("Fly");
    w.RunFrames(5); // the state must last 0.1 s before its camera takes over
    EXPECT_EQ(sdc->LiveChild(), idle);
    // The first frame after Play counts as time zero, so the sixth is the one that reaches 5 *
    // 0.02 = 0.1 s.
    w.RunFrames(1);
    EXPECT_EQ(sdc->LiveChild(), fly);
    // 13 frames are 0.26 s of the 0.5 s linear blend, about 5.2 m, which the tolerance of 0.25
    // allows for. The 20 frames after that go past its end.
    w.RunFrames(13);
    EXPECT_NEAR(brain->transform().Position().x, 5, 0.25f);
    w.RunFrames(20);
    EXPECT_FLOAT_EQ(brain->transform().Position().x, 10);

    animator->Play("Idle");
    // Going back needs no wait, and 40 frames, or 0.8 s, cover the 0.5 s blend.
    w.RunFrames(40);
    EXPECT_EQ(sdc->LiveChild(), idle);
    EXPECT_FLOAT_EQ(brain->transform().Position().x, 0);
}

namespace
{
/// Brain offsets from a listening camera at the origin, per frame, after an impulse of `force`.
std::vector<Vector3> Shake(float force, bool listening, Vector3 sourceAt = Vector3(0), int frames = 50)
{
    World w;
    ImpulseSource* source = nullptr;
    CameraBrain* brain = nullptr;
    w.LoadScene("s", [&] {
        brain = &AddBrain();
        auto& cam = GameObject::Create("Gameplay");
        // Left at the origin without follow or aim, so the view's position is the shake offset
        // itself.
        cam.AddComponent<VirtualCamera>();
        if (listening) cam.AddComponent<ImpulseListener>();
        auto& s = GameObject::Create("Shaker");
        s.transform().SetPosition(sourceAt);
        source = &s.AddComponent<ImpulseSource>();
        // Together these give full strength up to 5 m from the source, a fade from 5 m to 10 m,
        // and nothing beyond.
        source->impulseDefinition.impactRadius = 5;
        source->impulseDefinition.dissipationDistance = 5;
    });
    // Lets the brain take up the camera before the impulse starts, so that the recorded frames
    // hold only the shake.
    w.RunFrames(1);
    source->GenerateImpulse(force);
    std::vector<Vector3> out;
    for (int i = 0; i < frames; ++i)
    {
        w.RunFrames(1);
        out.push_back(brain->transform().Position());
    }
    // Holds only if the recording outlasts the shake: the default 50 frames are 1 s against 0.9 s.
    // It is checked for the runs without a listener too, so dropping must not depend on anyone
    // feeling the impulse.
    EXPECT_EQ(CameraSystem::Get().ImpulseCount(), 0u); // finished shakes are dropped
    return out;
}

// Greatest offset length in the frames from `from` up to but not including `to`; an empty span
// gives 0. There is no bounds check, so `to` must not exceed the size.
float Largest(const std::vector<Vector3>& v, size_t from, size_t to)
{
    float m = 0;
    for (size_t i = from; i < to; ++i) m = std::max(m, glm::length(v[i]));
    return m;
}
} // namespace

TEST(Impulse, ListeningCameraShakesInProportionToStrengthAndSettles)
{
    const auto one = Shake(1, true), two = Shake(2, true);
    // Default shape: 0.2 s at full strength, then a 0.7 s decay; 0.05 m per unit of velocity.
    EXPECT_GT(Largest(one, 0, 10), 0.02f);
    EXPECT_LE(Largest(one, 0, 50), 0.05f * 1.3f + 1e-4f);
    // Comparing frame by frame needs the shake to repeat exactly from one run to the next; a
    // random shape would break this even with correct scaling.
    for (size_t i = 0; i < one.size(); ++i) ExpectNear(two[i], one[i] * 2.0f, 1e-5f, "twice the strength");
    // Dying down: the last part of the decay is weaker than its start.
    EXPECT_LT(Largest(one, 35, 44), Largest(one, 10, 20));
    // At 0.02 s per frame the full-strength part takes 10 frames and the decay 35, so frame 45 is
    // the first one expected at rest.
    for (size_t i = 45; i < one.size(); ++i) ExpectNear(one[i], Vector3(0), 1e-6f, "after the shake");
}

TEST(Impulse, OnlyListenersNearbyFeelIt)
{
    const auto deaf = Shake(5, false);
    // Compared with exactly zero: without a listener not even a tiny offset may reach the view.
    EXPECT_EQ(Largest(deaf, 0, deaf.size()), 0);
    // 20 m away, past the 5 m impact radius and 5 m fade.
    const auto far = Shake(5, true, {20, 0, 0});
    EXPECT_EQ(Largest(far, 0, far.size()), 0);
    // 7.5 m is halfway through the fade, so the shake must be present but weaker than at the
    // source. Both peaks come from the first 10 frames, while the impulse is at full strength.
    const auto fading = Shake(5, true, {7.5f, 0, 0});
    const auto near = Shake(5, true);
    EXPECT_GT(Largest(fading, 0, 10), 0);
    EXPECT_LT(Largest(fading, 0, 10), Largest(near, 0, 10));
}
