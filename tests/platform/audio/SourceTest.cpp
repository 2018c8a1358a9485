/*
 * Plays clips with known samples through audio sources and compares the captured output sample by
 * sample. In most tests a frame adds exactly one block of 960 output frames, so block n starts at
 * index n x kBlock and the moment of a start, stop or volume change can be named exactly. Changes
 * made between calls to RunFrames take effect in the next block. The later tests cover clips
 * rendered in the background, using promises to decide when a render may finish, and the last one
 * runs on real time.
 */
#include "tests/platform/audio/AudioFixture.h"

#include "platform/audio/AudioMixer.h"
#include "platform/runtime/Engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

using namespace platform;
using namespace platform::test;

TEST(AudioSource, OneShotsOverlapAndEndOnTheirLastSample)
{
    AudioWorld a;
    a.source->PlayOneShot(ConstantClip(0.1f, 3 * kBlock));
    // The second argument scales this one shot alone, and it ends in the middle of block 1.
    a.source->PlayOneShot(ConstantClip(0.2f, kBlock + 100), 0.5f);
    EXPECT_TRUE(a.source->IsPlaying());
    a.world.RunFrames(4);

    ASSERT_EQ(a.capture.Frames(), 4 * kBlock);
    EXPECT_FLOAT_EQ(a.capture.Left(0), 0.2f) << "0.1 + 0.2 x 0.5, from the first frame of the block";
    EXPECT_FLOAT_EQ(a.capture.Right(0), 0.2f);
    EXPECT_FLOAT_EQ(a.capture.Left(kBlock + 99), 0.2f);
    EXPECT_FLOAT_EQ(a.capture.Left(kBlock + 100), 0.1f) << "the short one ended on its last sample";
    EXPECT_FLOAT_EQ(a.capture.Left(3 * kBlock - 1), 0.1f);
    EXPECT_FLOAT_EQ(a.capture.Left(3 * kBlock), 0.0f);
    EXPECT_FALSE(a.source->IsPlaying());
}

TEST(AudioSource, VolumeAppliesToOneShotsStillSounding)
{
    AudioWorld a;
    // Set the volume, play; set another volume, play again, in the same frame: both sound at the
    // second volume.
    a.source->volume = 1.0f;
    a.source->PlayOneShot(ConstantClip(0.25f, 10 * kBlock));
    a.source->volume = 0.2f;
    a.source->PlayOneShot(ConstantClip(0.25f, 10 * kBlock));
    a.world.RunFrames(1);
    // Two voices at 0.25 x 0.2 give 0.1 from the first sample on: a new voice starts at its volume
    // and does not ramp up to it.
    EXPECT_FLOAT_EQ(a.capture.Left(0), 0.1f);
    EXPECT_FLOAT_EQ(a.capture.Left(kBlock - 1), 0.1f);

    // A later change reaches both, ramped across one block instead of jumping.
    a.source->volume = 1.0f;
    // One block for the ramp and one to show that the volume then holds.
    a.world.RunFrames(2);
    float previous = a.capture.Left(kBlock - 1);
    for (size_t i = kBlock; i < 2 * kBlock; ++i)
    {
        const float v = a.capture.Left(i);
        ASSERT_GE(v, previous) << "frame " << i;
        // A ramp from 0.1 to 0.5 over 960 frames climbs about 0.0004 a frame, far below this
        // bound, while a jump would be 0.4.
        ASSERT_LT(v - previous, 0.01f) << "a step this large would click";
        previous = v;
    }
    EXPECT_FLOAT_EQ(a.capture.Left(2 * kBlock - 1), 0.5f);
    EXPECT_FLOAT_EQ(a.capture.Left(3 * kBlock - 1), 0.5f);
}

TEST(AudioSource, LoopPlaysEverySampleInOrderAcrossBlocksAndWraps)
{
    constexpr size_t kLength = 1237; // shares no factor with the block, so wraps land mid-block
    AudioWorld a;
    a.source->clip = RampClip(kLength);
    a.source->loop = true;
    a.source->Play();
    a.world.RunFrames(10);
    const auto& samples = a.source->clip->Samples();
    for (size_t i = 0; i < a.capture.Frames(); ++i) ASSERT_FLOAT_EQ(a.capture.Left(i), samples[i % kLength]) << i;
    EXPECT_TRUE(a.source->IsPlaying());
    // 9600 frames played are 7 whole passes of 1237 and 941 frames more, so the time reads 941 /
    // 48000 s.
    EXPECT_NEAR(a.source->Time(), static_cast<float>((10 * kBlock) % kLength) / 48000.0f, 1e-6f);

    // Without loop the same clip plays once.
    a.source->loop = false;
    // Play on a source that is already playing starts the clip over, as the sample indices below
    // rely on.
    a.source->Play();
    // Makes the capture indices count from the start of this second play.
    a.capture.Clear();
    a.world.RunFrames(2);
    EXPECT_FLOAT_EQ(a.capture.Left(kLength - 1), samples[kLength - 1]);
    EXPECT_FLOAT_EQ(a.capture.Left(kLength), 0.0f);
    EXPECT_FALSE(a.source->IsPlaying());
}

TEST(AudioSource, ClipRateAndPitchSetTheReadSpeed)
{
    struct Case
    {
        int clipRate;
        float pitch;
        // Clip rate divided by the 48000 Hz output rate, times pitch: 24000 at pitch 1.5 gives 0.5
        // x 1.5 = 0.75.
        double framesPerOutputFrame;
    };
    for (const Case c : {Case{48000, 1.0f, 1.0}, Case{24000, 1.0f, 0.5}, Case{48000, 2.0f, 2.0}, Case{24000, 1.5f, 0.75}})
    {
        SCOPED_TRACE(testing::Message() << c.clipRate << " Hz at pitch " << c.pitch);
        AudioWorld a;
        // Four blocks long, so even at double speed one output block uses only half of the clip
        // and never meets its end.
        a.source->clip = RampClip(4 * kBlock, c.clipRate);
        a.source->pitch = c.pitch;
        a.source->Play();
        a.world.RunFrames(1);
        // Linear interpolation of a ramp is the ramp itself at the fractional position.
        for (size_t i : {size_t{0}, size_t{1}, size_t{7}, size_t{500}, kBlock - 1})
            EXPECT_NEAR(a.capture.Left(i), i * c.framesPerOutputFrame / (4.0 * kBlock), 1e-6) << i;
    }
}

TEST(AudioSource, PauseHoldsThePositionAndStopSilencesEverything)
{
    AudioWorld a;
    a.source->clip = RampClip(10 * kBlock);
    a.source->Play();
    // A one shot next to the clip shows that Pause and Stop act on both.
    a.source->PlayOneShot(ConstantClip(0.5f, 10 * kBlock));
    a.world.RunFrames(1);
    a.source->Pause();
    EXPECT_FALSE(a.source->IsPlaying());
    a.world.RunFrames(1);
    a.source->UnPause();
    a.world.RunFrames(1);
    // Block 0 was heard, block 1 was paused and block 2 is heard again.
    for (size_t i = kBlock; i < 2 * kBlock; ++i) ASSERT_EQ(a.capture.Left(i), 0.0f);
    // The ramp goes on at sample 960 of 9600, which is 0.1, on top of the one shot's 0.5.
    EXPECT_FLOAT_EQ(a.capture.Left(2 * kBlock), 0.5f + static_cast<float>(kBlock) / (10 * kBlock))
        << "resumes on the sample after the last one heard";

    // SetTime works in seconds: the clip lasts 9600 / 48000 = 0.2 s, so this jumps to 0.1 s.
    a.source->SetTime(0.5f * a.source->clip->Length());
    EXPECT_FLOAT_EQ(a.source->Time(), 0.5f * a.source->clip->Length());
    a.source->Stop();
    EXPECT_FALSE(a.source->IsPlaying());
    a.world.RunFrames(1);
    for (size_t i = 3 * kBlock; i < 4 * kBlock; ++i) ASSERT_EQ(a.capture.Left(i), 0.0f);
}

TEST(AudioSource, AVoiceNobodyHearsMovesOnAsAHeardOneDoes)
{
    // Frames 0-1 heard, 2 fades out, 3-8 cannot be heard, 9 on heard again (a voice that ended is
    // played again). A 2D source at full volume all along is the reference.
    constexpr int kSilentFrom = 2, kHeardFrom = 9, kFrames = 12;
    struct Means
    {
        const char* what;
        bool listener;
        // After restore the source must sound exactly as the reference does, because the samples
        // are compared for equality.
        std::function<void(AudioSource&)> silence, restore;
    };
    auto mixer = AudioMixer::Create("Main");
    auto group = mixer->CreateGroup("Steps");
    const Means means[] = {
        {"volume 0", true, [](AudioSource& s) { s.volume = 0; }, [](AudioSource& s) { s.volume = 1; }},
        {"muted", true, [](AudioSource& s) { s.mute = true; }, [](AudioSource& s) { s.mute = false; }},
        {"silent group", true,
         [&](AudioSource& s) {
             // Routed to the group only now, so the voice is already sounding when its group falls
             // silent.
             s.outputAudioMixerGroup = group;
             group->SetVolume(-80);
         },
         [&](AudioSource&) { group->SetVolume(0); }},
        {"beyond a linear rolloff", true,
         [](AudioSource& s) {
             s.spatialBlend = 1;
             s.rolloffMode = AudioRolloffMode::Linear;
             s.maxDistance = 10;
             // The listener stands at the origin, so 20 is twice maxDistance, where a linear
             // rolloff has reached zero.
             s.transform().SetPosition({0, 0, 20});
         },
         [](AudioSource& s) { s.spatialBlend = 0; }},
        {"3D without a listener", false, [](AudioSource& s) { s.spatialBlend = 1; },
         [](AudioSource& s) { s.spatialBlend = 0; }},
    };
    struct Heard
    {
        // Interleaved left and right, which is why the indices below are multiplied by 2.
        std::vector<float> samples;
        std::vector<std::pair<bool, float>> states; // playing, time after each frame
    };
    auto run = [&](const Means* m, bool loop, float pitch) {
        AudioWorld a([&] {
            // The reference run has a listener too. Only the case that tests its absence goes
            // without.
            if (!m || m->listener) GameObject::Create("camera").AddComponent<AudioListener>();
        });
        AudioSource& s = *a.source;
        // The clip played once has 4161 frames. It ends in frame 4 at pitch 1 and, after 5548
        // output frames, in frame 5 at pitch 0.75, both within the silent stretch.
        s.clip = RampClip(loop ? 1237 : 4 * kBlock + 321); // wraps mid-block / ends while silent
        s.loop = loop;
        s.pitch = pitch;
        s.Play();
        Heard h;
        for (int f = 0; f < kFrames; ++f)
        {
            // Applied before the frame is run, so the block of frame f is the first to be
            // affected.
            if (m && f == kSilentFrom) m->silence(s);
            if (m && f == kHeardFrom) m->restore(s);
            // The clip has ended by now in the reference as well, so both runs restart it on the
            // same frame and stay comparable.
            if (f == kHeardFrom && !loop) s.Play();
            a.world.RunFrames(1);
            h.states.emplace_back(s.IsPlaying(), s.Time());
        }
        h.samples = a.capture.Samples();
        return h;
    };
    for (const bool loop : {true, false})
        for (const float pitch : {1.0f, 0.75f})
        {
            // The reference depends only on looping and pitch, so one run serves all the ways of
            // silencing.
            const Heard reference = run(nullptr, loop, pitch);
            for (const Means& m : means)
            {
                SCOPED_TRACE(testing::Message() << m.what << (loop ? ", looping" : ", once") << " at pitch " << pitch);
                // The group is shared by all runs, so each one starts with it at full volume.
                group->SetVolume(0);
                const Heard h = run(&m, loop, pitch);
                // Stops here on a mismatch, because the loops below index both vectors by the same
                // positions.
                ASSERT_EQ(h.samples.size(), reference.samples.size());
                EXPECT_EQ(h.states, reference.states) << "ends, wraps and stands where the heard one does";
                // Skips block 2, where the voice fades out, and checks blocks 3 to 8.
                for (size_t i = (kSilentFrom + 1) * kBlock * 2; i < kHeardFrom * kBlock * 2; ++i)
                    ASSERT_EQ(h.samples[i], 0.0f) << i / 2;
                // A looping voice fades back in over its first block; a restarted one starts at once.
                for (size_t i = (kHeardFrom + (loop ? 1 : 0)) * kBlock * 2; i < h.samples.size(); ++i)
                    ASSERT_EQ(h.samples[i], reference.samples[i]) << "output frame " << i / 2;
                // Guards against a comparison that passes because both runs are silent.
                EXPECT_NE(h.samples.back(), 0.0f) << "heard again";
            }
        }
}

TEST(AudioSource, FrameByFrameFadeReachesSilenceWithoutSteps)
{
    AudioWorld a;
    a.source->clip = ConstantClip(0.8f, 48000);
    a.source->loop = true;
    a.source->Play();
    // Lower the volume every frame over 0.5 s, as a scripted fade-out does, then stop.
    const int frames = 25;
    for (int f = 1; f <= frames; ++f)
    {
        // Each frame takes off 1/25 of the volume. At 0.8 that is 0.032 spread over 960 samples,
        // about 0.00003 a sample, so the 0.001 bound below catches a volume applied in one step.
        a.source->volume = 1.0f - static_cast<float>(f) / frames;
        a.world.RunFrames(1);
    }
    // The volume is already 0 here, so stopping cannot cut off a sounding sample.
    a.source->Stop();
    a.world.RunFrames(2);

    float previous = a.capture.Left(0);
    for (size_t i = 0; i < frames * kBlock; ++i)
    {
        const float v = a.capture.Left(i);
        // The small tolerance allows for float rounding while the gain falls.
        ASSERT_LE(v, previous + 1e-7f) << i;
        ASSERT_LT(previous - v, 1e-3f) << "frame " << i << " steps down";
        previous = v;
    }
    EXPECT_NEAR(a.capture.Left(frames * kBlock - 1), 0.0f, 1e-7f);
    for (size_t i = frames * kBlock; i < a.capture.Frames(); ++i) ASSERT_EQ(a.capture.Left(i), 0.0f);
}

TEST(AudioSource, PlayOnAwakeFollowsActivationAndInactiveSourcesRefuseToPlay)
{
    World w;
    AudioCapture capture;
    AudioSource* looped = nullptr;
    w.LoadScene("audio", [&] {
        GameObject& g = GameObject::Create("skim");
        // Added directly and not through MakeSource, which turns playOnAwake off. This test
        // depends on the default.
        looped = &g.AddComponent<AudioSource>();
        looped->clip = ConstantClip(0.3f, 100);
        looped->loop = true;
        // Switched off while the scene is still being built, so the source has not begun to play
        // by the first frame.
        g.SetActive(false);
    });
    w.RunFrames(1);
    EXPECT_EQ(capture.Left(0), 0.0f);
    EXPECT_FALSE(looped->IsPlaying());

    looped->Play();
    EXPECT_TRUE(w.Log().Contains(LogLevel::Warning, "disabled audio source"));
    EXPECT_FALSE(looped->IsPlaying());

    // Activation starts the source at once, before another frame has run.
    looped->gameObject().SetActive(true);
    EXPECT_TRUE(looped->IsPlaying());
    w.RunFrames(1);
    // Block 0 was the silent frame above, so this is the first sample after activation.
    EXPECT_FLOAT_EQ(capture.Left(kBlock), 0.3f);

    looped->gameObject().SetActive(false);
    EXPECT_FALSE(looped->IsPlaying());
    w.RunFrames(1);
    EXPECT_EQ(capture.Left(2 * kBlock), 0.0f);

    // Destroying a sounding source silences it from the next block on.
    looped->gameObject().SetActive(true);
    // Destroy is deferred: the source still sounds in block 3 and is gone from block 4 on.
    Destroy(looped->gameObject());
    w.RunFrames(2);
    EXPECT_FLOAT_EQ(capture.Left(3 * kBlock), 0.3f);
    EXPECT_EQ(capture.Left(4 * kBlock), 0.0f);
}

TEST(AudioSource, OneShotWithoutAClipWarnsAndPlaysNothing)
{
    AudioWorld a;
    a.source->PlayOneShot(nullptr);
    EXPECT_TRUE(a.world.Log().Contains(LogLevel::Warning, "without a clip"));
    EXPECT_FALSE(a.source->IsPlaying());
}

TEST(AudioClip, BackgroundClipsPlayFromTheirFirstSampleAndAFailedRenderLeavesThemEmpty)
{
    AudioWorld a;
    // The render waits until the test lets it go, so the clip is handed out before its samples exist.
    std::promise<void> go;
    // Shared, because a plain future can only be moved and would make the render function that
    // holds it impossible to copy.
    std::shared_future<void> released = go.get_future().share();
    auto clip = AudioClip::CreateInBackground("slow", 1, 48000,
                                              [released]
                                              {
                                                  released.wait();
                                                  return std::vector<float>(3 * kBlock, 0.25f);
                                              });
    EXPECT_FALSE(clip->IsReady());
    a.source->clip = clip;
    a.source->loop = false;
    a.source->Play();
    // Released only after Play, so the source was started on a clip that had no samples yet.
    go.set_value();
    // Three blocks of samples and a fourth to show that the clip ends there.
    a.world.RunFrames(4);
    EXPECT_TRUE(clip->IsReady());
    EXPECT_EQ(clip->Frames(), 3 * kBlock);
    EXPECT_FLOAT_EQ(a.capture.Left(0), 0.25f) << "a deterministic run waits for the samples";
    EXPECT_FLOAT_EQ(a.capture.Left(3 * kBlock - 1), 0.25f);
    EXPECT_FLOAT_EQ(a.capture.Left(3 * kBlock), 0.0f);

    const struct
    {
        const char* what;
        std::function<std::vector<float>()> render;
    } broken[] = {
        {"throws", []() -> std::vector<float> { throw std::runtime_error("out of notes"); }},
        {"half a frame", [] { return std::vector<float>(3, 0.5f); }},
    };
    // The second render returns 3 values for a stereo clip, one and a half frames, which is
    // refused as a whole and not cut down to one.
    for (const auto& b : broken)
    {
        a.world.Log().Clear();
        auto bad = AudioClip::CreateInBackground("bad", 2, 48000, b.render);
        // Asking for Frames() settles the render, so the error is in the log by the next check.
        EXPECT_EQ(bad->Frames(), 0u) << b.what;
        EXPECT_TRUE(a.world.Log().Contains(LogLevel::Error, "audio clip 'bad'")) << b.what;
    }
}

TEST(AudioClip, AReaderRendersABackgroundClipItselfWhenTheWorkersAreBusy)
{
    // Renders that wait for the test, queued first: there are at most two workers, and they take
    // clips of one kind in the order asked for, so they are held until the end.
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    std::vector<std::shared_ptr<AudioClip>> held;
    // Two renders are enough to occupy both workers.
    for (int i = 0; i < 2; ++i)
        held.push_back(AudioClip::CreateInBackground("held", 1, 48000,
                                                     [released]
                                                     {
                                                         released.wait();
                                                         return std::vector<float>(10, 0.5f);
                                                     },
                                                     AudioClip::Pending::Wait));

    // Written by whichever thread runs the render, which tells a worker from the reader.
    std::thread::id renderedOn;
    auto effect = AudioClip::CreateInBackground("effect", 1, 48000,
                                                [&renderedOn]
                                                {
                                                    renderedOn = std::this_thread::get_id();
                                                    return std::vector<float>(100, 0.25f);
                                                },
                                                AudioClip::Pending::Wait);
    // This call must return while `go` is still unset. If it waited for a worker, the test would
    // hang here.
    EXPECT_EQ(effect->Frames(), 100u) << "read without waiting for the busy workers";
    EXPECT_EQ(renderedOn, std::this_thread::get_id());
    EXPECT_FLOAT_EQ(effect->Samples()[99], 0.25f);

    // Has to come before Frames() on the held clips: whichever thread renders them waits for this
    // signal, so the other order would never finish.
    go.set_value();
    for (const auto& clip : held) EXPECT_EQ(clip->Frames(), 10u);
}

TEST(AudioClip, AnEffectAStalledWorkerHasBegunIsRenderedAgainByItsReader)
{
    // The first render (a worker's) stalls until the test ends; any later one finishes at once.
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    // Atomic because the worker and the reading thread both count here.
    std::atomic<int> renders{0};
    auto effect = AudioClip::CreateInBackground("stalled", 1, 48000,
                                                [&renders, released]
                                                {
                                                    // The count is raised and tested in one step, so
                                                    // only one render can see 0 and stall.
                                                    if (renders++ == 0) released.wait();
                                                    return std::vector<float>(100, 0.25f);
                                                },
                                                AudioClip::Pending::Wait);
    while (renders == 0) std::this_thread::yield();
    // The worker is known to be inside the first render now, so the samples can come only from a
    // second one run for this reader.
    EXPECT_EQ(effect->Frames(), 100u);
    // Exactly two: the stalled render and the reader's own.
    EXPECT_EQ(renders, 2);
    go.set_value();
    EXPECT_FLOAT_EQ(effect->Samples()[0], 0.25f);
}

// A real-time run: what the mixer does with a clip still rendering depends on what kind it is.
TEST(AudioClip, InRealTimeAPendingEffectSoundsOnTimeAndPendingMusicStartsFromItsFirstSampleWhenThere)
{
    World::Settings realTime;
    // With no fixed frame time a frame yields as much audio as the clock asks for, so the code
    // below waits for a number of captured frames and does not count blocks.
    realTime.frameTime = 0;
    World world(realTime);
    AudioCapture capture;
    AudioSource* source = nullptr;
    world.LoadScene("audio", [&] { source = &MakeSource("speaker"); });
    // Gives up after 1000 tries of at least 2 ms each. A failed ASSERT returns only from this
    // lambda, and the test goes on after it.
    auto runUntilFrames = [&](size_t frames)
    {
        for (int i = 0; i < 1000 && capture.Frames() < frames; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            world.RunFrames(1);
        }
        ASSERT_GE(capture.Frames(), frames);
    };

    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    auto effect = AudioClip::CreateInBackground("effect", 1, 48000,
                                                [released]
                                                {
                                                    // `go` is not set yet, so this always takes the full
                                                    // 50 ms and the clip is still pending when it is
                                                    // played. The time limit lets the effect finish
                                                    // without the signal that the music waits for.
                                                    released.wait_for(std::chrono::milliseconds(50));
                                                    return std::vector<float>(48000, 0.25f);
                                                },
                                                AudioClip::Pending::Wait);
    source->PlayOneShot(effect);
    runUntilFrames(1);
    EXPECT_FLOAT_EQ(capture.Left(0), 0.25f) << "the first block after the play holds the effect's start";
    // Stop and one more frame clear the effect away, so that it cannot leak into the silence
    // checked below.
    source->Stop();
    world.RunFrames(1);

    std::vector<float> ramp(48000);
    // Starts at 0.5 so that the first sample differs from silence, and rises by a millionth a
    // sample, which is still enough to tell neighbouring positions apart.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.5f + static_cast<float>(i) * 1e-6f;
    // Created without Pending::Wait, unlike the effect, so the mixer plays silence until the
    // samples are there.
    auto music = AudioClip::CreateInBackground("music", 1, 48000,
                                               [released, ramp]
                                               {
                                                   released.wait();
                                                   return ramp;
                                               });
    source->clip = music;
    source->loop = true;
    source->Play();
    capture.Clear();
    // 4800 frames are 0.1 s of output while the render is still held back.
    runUntilFrames(4800);
    for (float s : capture.Samples()) ASSERT_EQ(s, 0.0f) << "held silent while rendering";
    go.set_value();
    // Waits for the render to finish, so the music is ready before the capture is cleared and
    // index 0 is its first sample.
    EXPECT_EQ(music->Frames(), 48000u);
    capture.Clear();
    runUntilFrames(10);
    EXPECT_FLOAT_EQ(capture.Left(0), 0.5f) << "starts from its first sample";
    EXPECT_FLOAT_EQ(capture.Left(9), ramp[9]);
}
