/*
 * Plays a looping constant clip through a mixer group and compares the captured output with the
 * gain that the group volumes should give. The fixture starts the clip on the Music group, whose
 * parent is the master. Tests then set volumes directly or through snapshot transitions and step
 * the world, where each frame yields one block of 960 output frames, or 0.02 s. Elapsed frames
 * therefore tell exactly how far a transition has come.
 */
#include "tests/platform/audio/AudioFixture.h"

#include "platform/audio/AudioMixer.h"
#include "platform/runtime/Time.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;
using namespace platform::test;

namespace
{
// Turns decibels into an amplitude factor: -20 gives 0.1.
float Gain(float db) { return std::pow(10.0f, db / 20.0f); }

struct MixerFixture : testing::Test
{
    std::shared_ptr<AudioMixer> mixer = AudioMixer::Create("Main");
    std::shared_ptr<AudioMixerGroup> music = mixer->CreateGroup("Music");
    std::shared_ptr<AudioMixerGroup> sfx = mixer->CreateGroup("SFX");
    // Declared last and so destroyed first: the world is shut down while the mixer and its groups
    // still exist.
    AudioWorld a;

    MixerFixture()
    {
        a.source->outputAudioMixerGroup = music;
        a.source->clip = ConstantClip(0.5f, 48000);
        a.source->loop = true;
        a.source->Play();
    }
    /// The output at the end of block `block` (0-based).
    float At(size_t block) const { return a.capture.Left((block + 1) * kBlock - 1); }
};
} // namespace

TEST_F(MixerFixture, GroupVolumesInDecibelsMultiplyDownTheChain)
{
    EXPECT_EQ(mixer->FindGroup("Music"), music);
    EXPECT_EQ(mixer->FindGroup("Nope"), nullptr);
    EXPECT_EQ(music->Parent(), mixer->Master());

    a.world.RunFrames(1);
    EXPECT_FLOAT_EQ(At(0), 0.5f);
    music->SetVolume(-6);
    mixer->Master()->SetVolume(-14);
    a.world.RunFrames(1);
    // Decibels add up along the chain: -6 and -14 make -20, so the output is 0.5 x 0.1 = 0.05.
    EXPECT_NEAR(At(1), 0.5f * Gain(-20), 1e-6f);
    music->SetVolume(-80);
    a.world.RunFrames(1);
    EXPECT_EQ(At(2), 0.0f) << "-80 dB is silence";
}

TEST_F(MixerFixture, SnapshotTransitionMovesLinearlyInDecibelsOverItsTime)
{
    auto quiet = mixer->CreateSnapshot("Quiet");
    quiet->SetVolume(music, -20);
    quiet->SetVolume(sfx, -10);
    auto normal = mixer->CreateSnapshot("Normal");
    normal->SetVolume(music, 0);
    EXPECT_EQ(mixer->FindSnapshot("Quiet"), quiet);
    EXPECT_EQ(mixer->FindSnapshot("Loud"), nullptr);

    mixer->FindSnapshot("Quiet")->TransitionTo(1.0f);
    // 25 frames are 0.5 s of the 1 s transition, so music stands halfway between 0 and -20.
    a.world.RunFrames(25);
    EXPECT_NEAR(music->Volume(), -10.0f, 1e-3f) << "halfway through the second";
    EXPECT_NEAR(At(24), 0.5f * Gain(-10), 1e-5f);
    a.world.RunFrames(24);
    EXPECT_GT(music->Volume(), -20.0f) << "not there one frame early";
    a.world.RunFrames(1);
    EXPECT_FLOAT_EQ(music->Volume(), -20.0f);
    EXPECT_FLOAT_EQ(sfx->Volume(), -10.0f);
    EXPECT_NEAR(At(49), 0.5f * Gain(-20), 1e-6f);

    // The audio timeline is unscaled: a paused game still finishes a transition.
    Time::SetTimeScale(0);
    normal->TransitionTo(0.4f);
    // 10 frames are 0.2 s of 0.4 s, halfway from -20 back to 0.
    a.world.RunFrames(10);
    EXPECT_NEAR(music->Volume(), -10.0f, 1e-3f);
    // Interrupting starts from where the volume is; groups the new snapshot leaves alone stay.
    quiet->TransitionTo(0.2f);
    // Starting from -10, half of the 0.2 s brings it halfway to -20, which is -15.
    a.world.RunFrames(5);
    EXPECT_NEAR(music->Volume(), -15.0f, 1e-3f);
    a.world.RunFrames(5);
    EXPECT_FLOAT_EQ(music->Volume(), -20.0f);
    normal->TransitionTo(0);
    EXPECT_FLOAT_EQ(music->Volume(), 0.0f) << "no transition time applies at once";
    EXPECT_FLOAT_EQ(sfx->Volume(), -10.0f);
}

TEST_F(MixerFixture, TransitionToSilenceFadesSmoothlyToZero)
{
    auto off = mixer->CreateSnapshot("Off");
    off->SetVolume(music, -80);
    a.world.RunFrames(1);
    off->TransitionTo(0.5f);
    // Block 0 was played before the transition. The 0.5 s fade fills blocks 1 to 25, and block 26
    // lies after it.
    a.world.RunFrames(26);
    float previous = a.capture.Left(kBlock - 1);
    for (size_t i = kBlock; i < 26 * kBlock; ++i)
    {
        ASSERT_LE(a.capture.Left(i), previous + 1e-7f) << i;
        previous = a.capture.Left(i);
    }
    EXPECT_EQ(At(25), 0.0f);
    EXPECT_EQ(At(26), 0.0f);
}
