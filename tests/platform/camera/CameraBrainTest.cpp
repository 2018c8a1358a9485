/*
 * Checks which virtual camera the brain shows, how it blends between two of them, and when in the
 * frame it moves the view. Most tests load a Rig, run one frame so that A is live without a blend,
 * then change a priority or an active flag and count frames. Because A is at x = 0 and B at x =
 * 10, the brain's x position tells how far a blend has come. The last two tests build their own
 * scenes: one measures how far the view trails a moving target under each update method, the other
 * checks that audio is mixed after the brain has moved the camera.
 */
#include "support/World.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;

namespace
{
/// A main camera with a brain and two fixed virtual cameras, A at the origin and B ten metres
/// to the right.
struct Rig
{
    CameraBrain* brain = nullptr;
    Camera* camera = nullptr;
    VirtualCamera* a = nullptr;
    VirtualCamera* b = nullptr;

    void Build()
    {
        auto& main = GameObject::Create("Main Camera");
        camera = &main.AddComponent<Camera>();
        brain = &main.AddComponent<CameraBrain>();
        // The view then moves once per rendered frame, so a count of frames converts directly into
        // blend time.
        brain->updateMethod = CameraBrain::UpdateMethod::LateUpdate;
        // A's priority of 10 beats B's 5, so A is live until a test changes that. A is also
        // created before B, and the tie test depends on that order.
        a = &AddCamera("A", {0, 0, 0}, 10, 60);
        b = &AddCamera("B", {10, 0, 0}, 5, 40);
    }
    static VirtualCamera& AddCamera(const std::string& name, Vector3 at, int priority, float fov)
    {
        auto& g = GameObject::Create(name);
        g.transform().SetPosition(at);
        auto& v = g.AddComponent<VirtualCamera>();
        v.priority = priority;
        v.lens.fieldOfView = fov;
        return v;
    }
    float X() const { return brain->transform().Position().x; }
};
} // namespace

TEST(CameraBrain, HigherPriorityCameraTakesOverWithTheDefaultEaseInOutBlend)
{
    World w; // 0.02 s frames; the default blend eases in and out over 2 s
    Rig r;
    w.LoadScene("s", [&] { r.Build(); });
    w.RunFrames(1);
    EXPECT_EQ(r.brain->ActiveVirtualCamera(), r.a);
    EXPECT_FLOAT_EQ(r.X(), 0); // the first camera is cut to
    EXPECT_FALSE(r.brain->IsBlending());

    r.b->priority = 20;
    std::vector<float> xs, fovs;
    // The first pass picks up the new priority at blend time zero, so pass i shows the blend at i
    // * 0.02 s: 0.5 s at 25, 1 s at 50, 1.98 s at 99 and the full 2 s at 100. That is why 101
    // passes are needed.
    for (int i = 0; i < 101; ++i)
    {
        w.RunFrames(1);
        xs.push_back(r.X());
        fovs.push_back(r.camera->FieldOfView());
        if (i == 99)
        {
            EXPECT_TRUE(r.brain->IsBlending());
        }
    }
    EXPECT_EQ(r.brain->ActiveVirtualCamera(), r.b);
    EXPECT_FLOAT_EQ(xs[0], 0); // the frame of the change still shows A
    EXPECT_NEAR(xs[25], 10 * 0.15625f, 1e-3); // 0.5 s in: 3t^2 - 2t^3 at t = 0.25
    EXPECT_NEAR(xs[50], 5, 1e-3);
    // The lens blends with the same weight as the position: halfway between 60 and 40 degrees.
    EXPECT_NEAR(fovs[50], 50, 1e-3);
    EXPECT_LT(xs[99], 10);
    EXPECT_FLOAT_EQ(xs[100], 10);
    EXPECT_FLOAT_EQ(fovs[100], 40);
    EXPECT_FALSE(r.brain->IsBlending());
    // Monotonic: no overshoot or jitter along the way.
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
}

TEST(CameraBrain, CustomBlendsForAPairOverrideTheDefault)
{
    World w;
    Rig r;
    w.LoadScene("s", [&] {
        r.Build();
        // Each entry names the camera left, the camera entered and the blend to use. The first
        // makes A to B linear over 1 s instead of the default 2 s ease; the second matches
        // whatever camera is left when A is entered.
        r.brain->customBlends = {
            {"A", "B", {CameraBlendDefinition::Style::Linear, 1, {}}},
            {CameraCustomBlend::AnyCamera, "A", {CameraBlendDefinition::Style::Cut, 0, {}}},
        };
    });
    w.RunFrames(1);
    r.b->priority = 20;
    // One frame to start the blend and 25 to advance it by 0.5 s, half of the linear second. The
    // next 25 frames complete it.
    w.RunFrames(26);
    EXPECT_NEAR(r.X(), 5, 1e-3);
    w.RunFrames(25);
    EXPECT_FLOAT_EQ(r.X(), 10);
    r.b->priority = 0;
    // A single frame is enough because the entry for A is a cut; with the default blend the view
    // would still be at B here.
    w.RunFrames(1);
    EXPECT_FLOAT_EQ(r.X(), 0);
    EXPECT_FALSE(r.brain->IsBlending());
}

TEST(CameraBrain, CustomCurveStyleShapesTheBlend)
{
    World w;
    Rig r;
    w.LoadScene("s", [&] {
        r.Build();
        r.brain->defaultBlend = {CameraBlendDefinition::Style::Custom, 1, [](float t) { return t * t; }};
    });
    w.RunFrames(1);
    r.b->priority = 20;
    // Half of the 1 s blend has passed, so the curve is asked for t = 0.5 and returns 0.25, which
    // puts the view at 2.5 rather than 5.
    w.RunFrames(26);
    EXPECT_NEAR(r.X(), 10 * 0.25f, 1e-3);
}

TEST(CameraBrain, TiesGoToTheCameraEnabledLastAndDisablingTheLiveOneBlendsAway)
{
    World w;
    Rig r;
    w.LoadScene("s", [&] {
        r.Build();
        r.brain->defaultBlend = {CameraBlendDefinition::Style::Linear, 1, {}};
    });
    w.RunFrames(1);
    r.b->priority = 10; // equal to A's; B was enabled after A
    w.RunFrames(51);
    EXPECT_EQ(r.brain->ActiveVirtualCamera(), r.b);
    EXPECT_FLOAT_EQ(r.X(), 10);

    // Switching A off and on makes it the camera enabled last, so the tie now goes to A although
    // neither priority has changed.
    r.a->gameObject().SetActive(false);
    r.a->gameObject().SetActive(true);
    w.RunFrames(51);
    EXPECT_EQ(r.brain->ActiveVirtualCamera(), r.a);
    EXPECT_FLOAT_EQ(r.X(), 0);

    r.a->gameObject().SetActive(false);
    w.RunFrames(26);
    EXPECT_EQ(r.brain->ActiveVirtualCamera(), r.b);
    EXPECT_NEAR(r.X(), 5, 1e-3); // from A's last pose toward B
}

TEST(CameraBrain, ABlendInterruptedMidwayTurnsBackWithoutAJump)
{
    World w;
    Rig r;
    w.LoadScene("s", [&] {
        r.Build();
        r.brain->defaultBlend = {CameraBlendDefinition::Style::Linear, 1, {}};
    });
    w.RunFrames(1);
    r.b->priority = 20;
    w.RunFrames(26);
    EXPECT_NEAR(r.X(), 5, 1e-3);
    r.b->priority = 0;
    float previous = r.X(), largestStep = 0;
    for (int i = 0; i < 51; ++i)
    {
        w.RunFrames(1);
        // A full linear blend over 10 m moves 10 / 50 = 0.2 m per frame, so the 0.3 m limit below
        // leaves some room, while a snap from the midpoint to A would be a step of 5 m.
        largestStep = std::max(largestStep, std::fabs(r.X() - previous));
        previous = r.X();
    }
    // The half-done blend keeps going under the new one, so the view never leaps.
    EXPECT_LT(largestStep, 0.3f);
    EXPECT_FLOAT_EQ(r.X(), 0);
    EXPECT_FALSE(r.brain->IsBlending());
}

TEST(CameraBrain, BlendsFollowGameTimeUnlessToldToIgnoreTheTimeScale)
{
    for (bool ignore : {false, true})
    {
        World w;
        Rig r;
        w.LoadScene("s", [&] {
            r.Build();
            r.brain->defaultBlend = {CameraBlendDefinition::Style::Linear, 1, {}};
            r.brain->ignoreTimeScale = ignore;
        });
        w.RunFrames(1);
        // Game time stops only after the first frame, once A is already live. The blend to B then
        // stays at its start, unless the brain ignores the time scale and gets halfway in 26
        // frames.
        Time::SetTimeScale(0);
        r.b->priority = 20;
        w.RunFrames(26);
        EXPECT_NEAR(r.X(), ignore ? 5.0f : 0.0f, 1e-3) << ignore;
    }
}

TEST(CameraBrain, UpdateMethodDecidesWhenTheViewCatchesUpWithItsTarget)
{
    // Two physics steps per frame; the target moves 1 m per step or per frame. The lag is how far
    // the view trails the target in the second step (before it moves there) and after the frame.
    struct Mover : Component
    {
        bool inPhysics = true;
        void FixedUpdate() override
        {
            if (inPhysics) transform().Translate({1, 0, 0}, true);
        }
        void Update() override
        {
            if (!inPhysics) transform().Translate({1, 0, 0}, true);
        }
    };
    struct Probe : Component
    {
        Ref<Transform> brain, target;
        int step = 0;
        // Starts at a value that no case expects, so a probe that never measured fails the test.
        float stepLag = -1;
        void FixedUpdate() override
        {
            // Only even steps are measured, which are the second step of each frame. By then the
            // target has made one physics move in this frame, and the lag shows whether the brain
            // followed it between the steps.
            if (++step % 2 == 0) stepLag = target->Position().x - brain->Position().x;
        }
    };
    using M = CameraBrain::UpdateMethod;
    // Columns are the update method, whether the target moves in physics, the step lag and the
    // frame lag. LateUpdate with a physics target lags 1 m in the second step, as the view still
    // has last frame's pose. FixedUpdate with a target moved in Update ends the frame 1 m behind,
    // as the move comes after the physics steps. SmartUpdate must show no lag for either kind of
    // target.
    const std::tuple<M, bool, float, float> cases[] = {
        {M::FixedUpdate, true, 0, 0}, {M::LateUpdate, true, 1, 0},  {M::SmartUpdate, true, 0, 0},
        {M::FixedUpdate, false, 0, 1}, {M::SmartUpdate, false, 0, 0},
    };
    for (const auto& [method, inPhysics, stepLag, frameLag] : cases)
    {
        World w(World::Settings{0.04f, 1, {}});
        Probe* probe = nullptr;
        // The two bindings are copied under their own names because a lambda cannot capture
        // structured bindings before C++20.
        w.LoadScene("s", [&, inPhysics = inPhysics, method = method] {
            // The probe has to read the positions before the mover changes them in the same step;
            // it is created first. Read after the move, the LateUpdate case would give 2 instead
            // of 1.
            probe = &GameObject::Create("Probe").AddComponent<Probe>();
            auto& main = GameObject::Create("Main Camera");
            main.AddComponent<CameraBrain>().updateMethod = method;
            auto& target = GameObject::Create("Target");
            target.AddComponent<Mover>().inPhysics = inPhysics;
            auto& v = GameObject::Create("Follow").AddComponent<VirtualCamera>();
            v.follow = &target.transform();
            v.body = VirtualCamera::Body::ThirdPersonFollow;
            // With damping, offsets, arm and distance all zero the camera sits exactly on the
            // target, so any difference in position comes from update timing alone.
            v.thirdPersonFollow.damping = Vector3(0);
            v.thirdPersonFollow.shoulderOffset = Vector3(0);
            v.thirdPersonFollow.verticalArmLength = 0;
            v.thirdPersonFollow.cameraDistance = 0;
            probe->brain = &main.transform();
            probe->target = &target.transform();
        });
        Time::SetFixedDeltaTime(0.02f);
        w.RunFrames(5);
        const std::string label = std::to_string(static_cast<int>(method)) + (inPhysics ? " physics" : " update");
        EXPECT_FLOAT_EQ(probe->stepLag, stepLag) << label;
        EXPECT_FLOAT_EQ(probe->target->Position().x - probe->brain->Position().x, frameLag) << label;
    }
}

TEST(CameraBrain, AListenerOnTheCameraHearsFromWhereTheBrainPutItThisFrame)
{
    // The camera starts 10 m to the right of a speaker and the brain cuts it to the speaker's left
    // in the first frame: that frame's mix already hears the speaker on the right.
    World w;
    AudioCapture capture;
    AudioSource* source = nullptr;
    w.LoadScene("s", [&] {
        auto& main = GameObject::Create("Main Camera");
        main.transform().SetPosition({15, 0, 0});
        // The brain moves the camera late in the frame, so the result depends on the mix being
        // made after that.
        main.AddComponent<CameraBrain>().updateMethod = CameraBrain::UpdateMethod::LateUpdate;
        main.AddComponent<AudioListener>();
        Rig::AddCamera("Left", {0, 0, 0}, 10, 60);
        auto& speaker = GameObject::Create("Speaker");
        speaker.transform().SetPosition({5, 0, 0});
        source = &speaker.AddComponent<AudioSource>();
        // Keeps the one-shot below as the only sound started on this source.
        source->playOnAwake = false;
        source->spatialBlend = 1;
    });
    source->PlayOneShot(AudioClip::Create("one", std::vector<float>(4800, 1.0f), 1, 48000));
    w.RunFrames(1);
    // Guards the two reads below, which need sample 480 to exist. At 48000 Hz it is 10 ms into the
    // 20 ms frame.
    ASSERT_GT(capture.Frames(), 480u);
    EXPECT_NEAR(capture.Left(480), 0, 1e-5f);
    // Heard from the starting point at x = 15, the speaker would be 10 m to the left instead:
    // about 0.1 in the left ear and nothing in the right.
    EXPECT_NEAR(capture.Right(480), 0.2f, 1e-5f) << "1 m minimum distance over 5 m, hard right";
}
