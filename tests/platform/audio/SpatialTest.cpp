/*
 * Plays a clip of constant 1.0 samples through a positioned source, so that each captured sample
 * is directly the gain of that ear. Hear builds a fresh world per call, places the source, runs
 * one frame and reads both ears; the first two tests are built on it. The last test keeps one
 * world alive for three frames, because it checks how the gain changes from block to block, and
 * reads the capture at offsets that grow by kBlock samples per frame.
 */
#include "tests/platform/audio/AudioFixture.h"

#include "platform/runtime/Math.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;

namespace
{
struct Heard
{
    float left, right;
};

// What the listener hears, per ear, from a unit clip at `position` with the given settings.
Heard Hear(Vector3 position, float blend, AudioRolloffMode mode, float minD, float maxD, bool withListener = true,
           Vector3 listenerEuler = {})
{
    AudioWorld a([&] {
        if (!withListener) return;
        GameObject& ear = GameObject::Create("camera");
        ear.transform().SetRotation(math::Euler(listenerEuler));
        ear.AddComponent<AudioListener>();
    });
    AudioSource& s = *a.source;
    s.transform().SetPosition(position);
    s.spatialBlend = blend;
    s.rolloffMode = mode;
    s.minDistance = minD;
    s.maxDistance = maxD;
    // The clip lasts two blocks, so the samples read from the middle of the first block are well
    // inside it.
    s.PlayOneShot(ConstantClip(1.0f, 2 * kBlock));
    a.world.RunFrames(1);
    return {a.capture.Left(kBlock / 2), a.capture.Right(kBlock / 2)};
}
} // namespace

TEST(AudioSpatial, DistanceAttenuationAndPanningAgainstTheListener)
{
    constexpr auto Log = AudioRolloffMode::Logarithmic;
    constexpr auto Lin = AudioRolloffMode::Linear;
    const float sideNear = 0.5411961f; // far ear at pan 0.5: sqrt(2) cos(3 pi / 8)
    struct Case
    {
        const char* what;
        Vector3 position;
        float blend;
        AudioRolloffMode mode;
        float minD, maxD;
        Vector3 listenerEuler;
        Heard expected;
    };
    // Logarithmic gain is minD / distance, with the distance held between minD and maxD: 1/4 =
    // 0.25 at 4 m, and 2/100 = 0.02 at 1000 m. Linear gain reaches zero at maxD: (11 - 6) / (11 -
    // 1) = 0.5. In "right and ahead" the distance is 8, equal to minD, so the gain is 1 and the
    // pan is 4/8; the near ear would get sqrt(2) sin(3 pi / 8), about 1.31, and is expected held
    // at 1. Half blend gives 0.5 + 0.5 * 0.2 = 0.6 on the right.
    const Case cases[] = {
        {"2D ignores distance", {40, 0, 0}, 0.0f, Log, 1, 500, {}, {1, 1}},
        {"inside min distance", {0, 0, 0.5f}, 1.0f, Log, 1, 500, {}, {1, 1}},
        {"logarithmic ahead", {0, 0, 4}, 1.0f, Log, 1, 500, {}, {0.25f, 0.25f}},
        {"logarithmic held beyond max", {0, 0, 1000}, 1.0f, Log, 2, 100, {}, {0.02f, 0.02f}},
        {"linear halfway", {0, 0, 6}, 1.0f, Lin, 1, 11, {}, {0.5f, 0.5f}},
        {"linear beyond max", {0, 0, 20}, 1.0f, Lin, 1, 11, {}, {0, 0}},
        {"hard right", {5, 0, 0}, 1.0f, Log, 1, 500, {}, {0, 0.2f}},
        {"hard left", {-2, 0, 0}, 1.0f, Log, 1, 500, {}, {0.5f, 0}},
        {"right and ahead", {4, 0, 6.9282032f}, 1.0f, Log, 8, 500, {}, {sideNear, 1}},
        {"behind is centred", {0, 0, -4}, 1.0f, Log, 1, 500, {}, {0.25f, 0.25f}},
        {"listener turned right faces +X", {5, 0, 0}, 1.0f, Log, 1, 500, {0, 90, 0}, {0.2f, 0.2f}},
        {"listener turned right hears +Z on the left", {0, 0, 5}, 1.0f, Log, 1, 500, {0, 90, 0}, {0.2f, 0}},
        {"half blend mixes 2D and 3D", {5, 0, 0}, 0.5f, Log, 1, 500, {}, {0.5f, 0.6f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Heard h = Hear(c.position, c.blend, c.mode, c.minD, c.maxD, true, c.listenerEuler);
        EXPECT_NEAR(h.left, c.expected.left, 1e-5f);
        EXPECT_NEAR(h.right, c.expected.right, 1e-5f);
    }
}

TEST(AudioSpatial, WithoutAListenerOnlyThe2DPartIsHeard)
{
    const Heard full3D = Hear({0, 0, 2}, 1.0f, AudioRolloffMode::Logarithmic, 1, 500, false);
    EXPECT_EQ(full3D.left, 0.0f);
    EXPECT_EQ(full3D.right, 0.0f);
    // The 2D part keeps its weight of 1 - 0.25 = 0.75, and the 3D part adds nothing.
    const Heard half = Hear({0, 0, 2}, 0.25f, AudioRolloffMode::Logarithmic, 1, 500, false);
    EXPECT_FLOAT_EQ(half.left, 0.75f);
    EXPECT_FLOAT_EQ(half.right, 0.75f);
}

TEST(AudioSpatial, TheLatestListenerHearsAndAMovingSourceGlides)
{
    AudioListener* first = nullptr;
    AudioWorld a([&] {
        first = &GameObject::Create("first").AddComponent<AudioListener>();
        GameObject& second = GameObject::Create("second");
        // Far enough from the first listener for the change of listener to show in the level: 0.5
        // from here against about 0.01 from the origin.
        second.transform().SetPosition({100, 0, 0});
        second.AddComponent<AudioListener>();
    });
    EXPECT_TRUE(a.world.Log().Contains(LogLevel::Warning, "more than one audio listener"));
    EXPECT_EQ(AudioListener::Active()->gameObject().Name(), "second");

    AudioSource& s = *a.source;
    s.spatialBlend = 1;
    s.transform().SetPosition({100, 0, 4});
    s.clip = ConstantClip(1.0f, 48000);
    s.Play();
    a.world.RunFrames(1);
    EXPECT_FLOAT_EQ(a.capture.Left(kBlock - 1), 0.25f);

    // Moving from 4 m to 2 m ahead ramps the gain across the next block.
    s.transform().SetPosition({100, 0, 2});
    a.world.RunFrames(1);
    // Halfway through the block the ramp from 0.25 to 0.5 is near 0.375; a gain that switched at
    // once would read 0.25 or 0.5 and fail one of the two bounds.
    EXPECT_GT(a.capture.Left(kBlock + kBlock / 2), 0.3f);
    EXPECT_LT(a.capture.Left(kBlock + kBlock / 2), 0.45f);
    EXPECT_FLOAT_EQ(a.capture.Left(2 * kBlock - 1), 0.5f);

    // The second listener goes away; the first one (at the origin, 100 m off) takes over.
    GameObject::Find("second")->SetActive(false);
    EXPECT_EQ(AudioListener::Active(), first);
    a.world.RunFrames(1);
    // Read at the last sample of the third block, when the ramp down from 0.5 has ended.
    EXPECT_LT(a.capture.Right(3 * kBlock - 1), 0.011f);
    EXPECT_LT(a.capture.Left(3 * kBlock - 1), a.capture.Right(3 * kBlock - 1)) << "heard on the right";
}
