#include "tests/platform/animation/AnimationFixture.h"
#include "support/World.h"

#include "platform/animation/BlendTree.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace platform;
using namespace platform::test;

namespace
{
float PitchOf(const Quaternion& q)
{
    const float x = math::EulerAngles(q).x;
    return x > 180 ? x - 360 : x;
}
} // namespace

TEST(AnimationClip, SamplesKeysWithEasingAndWrapsLoopsBackToTheFirstKey)
{
    struct Case
    {
        bool loop;
        AnimationClip::Interpolation interpolation;
        float time;
        float pitch;
    };
    // Keys: 0 deg at 0 s, 60 deg at 0.5 s; the clip lasts 1 s.
    const Case cases[] = {
        {true, AnimationClip::Interpolation::Linear, 0.25f, 30},
        {true, AnimationClip::Interpolation::Ease, 0.125f, 60 * 0.15625f}, // smoothstep(0.25)
        {true, AnimationClip::Interpolation::Linear, 0.75f, 30},             // on the way back to the first key
        {false, AnimationClip::Interpolation::Linear, 0.75f, 60},            // held after the last key
        {true, AnimationClip::Interpolation::Linear, 0.5f, 60},
    };
    for (const Case& c : cases)
    {
        AnimationClip clip("c", 1, c.loop);
        clip.SetInterpolation(c.interpolation);
        clip.Key(HumanBodyBones::Spine, 0.5f, Vector3(60, 0, 0)).Key(HumanBodyBones::Spine, 0, Vector3(0));
        Pose p;
        clip.Sample(clip.ClipTime(c.time), p);
        EXPECT_NEAR(PitchOf(p.rotations[BoneIndex(HumanBodyBones::Spine)]), c.pitch, 0.05f)
            << "loop " << c.loop << " t " << c.time;
        EXPECT_EQ(p.mask, BoneBit(HumanBodyBones::Spine));
        EXPECT_EQ(p.rotations[BoneIndex(HumanBodyBones::Head)], math::Identity()) << "unkeyed bones rest";
    }
}

TEST(AnimationClip, BonesKeyedTogetherOrApartSampleAsIfEachWereAlone)
{
    // Spine and head keyed at the same times, the chest at others; then the head gains a key of
    // its own after the clip was sampled.
    using B = HumanBodyBones;
    struct Key
    {
        B bone;
        float time, pitch;
    };
    const std::vector<Key> first{{B::Spine, 0, 0},    {B::Spine, 0.6f, 40}, {B::Head, 0, 10}, {B::Head, 0.6f, -30},
                                 {B::Chest, 0.2f, 5}, {B::Chest, 0.9f, 50}};
    const Key later{B::Head, 0.3f, 70};
    AnimationClip together("together", 1, true);
    std::array<AnimationClip, 3> alone{AnimationClip("spine", 1, true), AnimationClip("head", 1, true),
                                       AnimationClip("chest", 1, true)};
    const auto slot = [](B b) { return b == B::Spine ? 0 : b == B::Head ? 1 : 2; };
    const auto add = [&](const Key& k) {
        together.Key(k.bone, k.time, Vector3(k.pitch, 0, 0));
        alone[slot(k.bone)].Key(k.bone, k.time, Vector3(k.pitch, 0, 0));
    };
    const auto same = [&](const char* when) {
        for (float t : {0.0f, 0.1f, 0.25f, 0.45f, 0.6f, 0.75f, 0.95f})
        {
            Pose all, one;
            together.Sample(t, all);
            for (B b : {B::Spine, B::Head, B::Chest})
            {
                alone[slot(b)].Sample(t, one);
                EXPECT_EQ(all.rotations[BoneIndex(b)], one.rotations[BoneIndex(b)]) << when << " t " << t;
            }
        }
    };
    for (const Key& k : first) add(k);
    same("keyed together");
    add(later);
    same("after a later key");
}

TEST(AnimationClip, SplineKeepsMovingThroughAMiddleKeyWhereEaseStops)
{
    const auto slopeAtMiddle = [](AnimationClip::Interpolation i) {
        AnimationClip clip("ramp", 1, false);
        clip.SetInterpolation(i);
        clip.Key(HumanBodyBones::Spine, 0, Vector3(0)).Key(HumanBodyBones::Spine, 0.5f, Vector3(30, 0, 0));
        clip.Key(HumanBodyBones::Spine, 1, Vector3(60, 0, 0));
        Pose a, b, mid;
        clip.Sample(0.48f, a);
        clip.Sample(0.52f, b);
        clip.Sample(0.5f, mid);
        const int s = BoneIndex(HumanBodyBones::Spine);
        EXPECT_NEAR(PitchOf(mid.rotations[s]), 30, 0.01f) << "passes through the key";
        return PitchOf(b.rotations[s]) - PitchOf(a.rotations[s]);
    };
    EXPECT_GT(slopeAtMiddle(AnimationClip::Interpolation::Spline), 1.5f);
    EXPECT_LT(slopeAtMiddle(AnimationClip::Interpolation::Ease), 0.5f);
}

TEST(AnimationClip, MirroredSwapsSidesAndRootMotion)
{
    AnimationClip left("strafe left", 1, true);
    left.Key(HumanBodyBones::LeftUpperArm, 0, Vector3(10, 0, -30)).Key(HumanBodyBones::Spine, 0, Vector3(0, 20, 0));
    left.RootVelocity({-1, 0, 0}, 10).AddEvent(0.5f, "Ev", "step");
    const auto right = left.Mirrored("strafe right");
    Pose p;
    right->Sample(0, p);
    EXPECT_EQ(right->BoneMask(), BoneBit(HumanBodyBones::RightUpperArm) | BoneBit(HumanBodyBones::Spine));
    const Vector3 arm = math::EulerAngles(p.rotations[BoneIndex(HumanBodyBones::RightUpperArm)]);
    EXPECT_NEAR(arm.x, 10, 0.01f);
    EXPECT_NEAR(arm.z, 30, 0.01f);
    EXPECT_NEAR(math::EulerAngles(p.rotations[BoneIndex(HumanBodyBones::Spine)]).y, 340, 0.01f);
    Vector3 d;
    float yaw;
    right->RootDelta(0, 1, d, yaw);
    EXPECT_NEAR(d.x, 1, 1e-5f);
    EXPECT_NEAR(yaw, -10, 1e-5f);
    ASSERT_EQ(right->Events().size(), 1u);
    EXPECT_EQ(right->Events()[0].stringParameter, "step");
}

TEST(AnimationClip, RootDeltaCountsWholeLoopsAndClampsOneShots)
{
    AnimationClip loop("walk", 0.5f, true);
    loop.RootVelocity({0, 0, 2}, 10);
    Vector3 p;
    float yaw;
    loop.RootDelta(0.4f, 1.35f, p, yaw); // across two wraps
    EXPECT_NEAR(p.z, 1.9f, 1e-4f);
    EXPECT_NEAR(yaw, 9.5f, 1e-4f);
    loop.RootKey(0.5f, {0, 0, 4}, 20); // a new end key: each cycle now goes 4 m
    loop.RootDelta(0, 1, p, yaw);
    EXPECT_NEAR(p.z, 8, 1e-4f);
    EXPECT_NEAR(yaw, 40, 1e-4f);

    AnimationClip once("dash", 0.5f, false);
    once.RootKey(0, Vector3(0)).RootKey(0.5f, {0, 0, 3});
    once.RootDelta(0.25f, 2.0f, p, yaw);
    EXPECT_NEAR(p.z, 1.5f, 1e-4f);

    AnimationClip still("idle", 1, true);
    still.RootDelta(0, 5, p, yaw);
    EXPECT_EQ(p, Vector3(0));
    EXPECT_FALSE(still.HasRootMotion());
}

TEST(BlendTree, OneDimensionalWeightsAreLinearBetweenNeighbours)
{
    auto tree = BlendTree::Make1D("Speed", {{Clip("run"), 1}, {Clip("idle"), 0}, {Clip("walk"), 0.5f}});
    struct Case
    {
        float x;
        float idle, walk, run;
    };
    // Children are sorted by threshold: idle, walk, run.
    for (const Case c : {Case{-1, 1, 0, 0}, Case{0.25f, 0.5f, 0.5f, 0}, Case{0.5f, 0, 1, 0}, Case{0.875f, 0, 0.25f, 0.75f},
                         Case{3, 0, 0, 1}})
    {
        float w[3];
        tree->ComputeWeights(c.x, 0, w);
        EXPECT_NEAR(w[0], c.idle, 1e-5f) << c.x;
        EXPECT_NEAR(w[1], c.walk, 1e-5f) << c.x;
        EXPECT_NEAR(w[2], c.run, 1e-5f) << c.x;
    }
}

TEST(BlendTree, TwoDimensionalWeightsSumToOneAndPeakAtEachChild)
{
    // The usual ground set: idle in the middle, moves around it.
    const std::vector<Vector2> at = {{0, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}, {0, 2}};
    std::vector<std::pair<std::shared_ptr<AnimationClip>, Vector2>> children;
    for (const Vector2& p : at) children.push_back({Clip("c"), p});
    auto tree = BlendTree::Make2D("Turn", "Forward", children);
    std::vector<float> w(at.size());
    for (size_t i = 0; i < at.size(); ++i)
    {
        tree->ComputeWeights(at[i].x, at[i].y, w);
        EXPECT_NEAR(w[i], 1, 1e-5f) << "child " << i;
    }
    for (const Vector2 p : {Vector2(0.3f, 0.4f), Vector2(-0.9f, -0.9f), Vector2(2, 3), Vector2(0, 1.5f)})
    {
        tree->ComputeWeights(p.x, p.y, w);
        EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0f), 1, 1e-5f);
        for (float v : w) EXPECT_GE(v, 0);
    }
    tree->ComputeWeights(0, 1.5f, w); // half way from walk to run, on their line
    EXPECT_NEAR(w[1], 0.5f, 1e-5f);
    EXPECT_NEAR(w[5], 0.5f, 1e-5f);
}

namespace
{
/// A "Speed" float blending a still spine walking at 1 m/s into one pitched 60 degrees at 3 m/s.
std::shared_ptr<BlendTree> SpeedBlend()
{
    auto slow = SpinePose("slow", 0);
    slow->RootVelocity({0, 0, 1});
    auto fast = SpinePose("fast", 60);
    fast->RootVelocity({0, 0, 3});
    return BlendTree::Make1D("Speed", {{slow, 0}, {fast, 1}});
}
} // namespace

TEST(BlendTree, StatePoseAndRootMotionBlendByParameter)
{
    World w;
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Speed");
    c->AddLayer("Base").AddState("Move", SpeedBlend());
    Animator* anim = nullptr;
    w.LoadScene("S", [&] { anim = &MakeCharacter(c); });
    anim->SetFloat("Speed", 0.5f);
    w.RunFrames(1);
    EXPECT_NEAR(SpinePitch(*anim), 30, 0.1f);
    EXPECT_NEAR(anim->Velocity().z, 2, 1e-3f);
    anim->SetFloat("Speed", 1);
    w.RunFrames(1);
    EXPECT_NEAR(SpinePitch(*anim), 60, 0.1f);
    EXPECT_NEAR(anim->Velocity().z, 3, 1e-3f);
}

TEST(BlendTree, ParameterSetByABehaviourDuringTheUpdateShapesThatUpdatesPose)
{
    // The update's time step weighs the tree before the behaviour runs; the pose and the root
    // motion after it must use the value the behaviour set.
    struct SetsSpeed : StateMachineBehaviour
    {
        float value = 0;
        void OnStateUpdate(Animator& a, const AnimatorStateInfo&, int) override { a.SetFloat("Speed", value); }
    };
    World w;
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Speed");
    c->AddLayer("Base").AddState("Move", SpeedBlend()).AddBehaviour<SetsSpeed>().value = 1;
    Animator* anim = nullptr;
    w.LoadScene("S", [&] { anim = &MakeCharacter(c); });
    w.RunFrames(1);
    EXPECT_NEAR(SpinePitch(*anim), 60, 0.1f);
    EXPECT_NEAR(anim->Velocity().z, 3, 1e-3f);
}
