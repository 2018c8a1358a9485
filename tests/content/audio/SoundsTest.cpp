/*
 * Fetches synthesised clips by name and judges them by measuring their samples: peak level, quiet
 * ends, the jump at a loop's seam, pitch and the moment of greatest energy. Samples of the
 * channels are interleaved, so code that follows one channel steps by the channel count. The last
 * test covers lookup by family and the answer to an unknown name.
 */
#include "content/audio/Sounds.h"

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace content;

namespace
{
// Zero crossings per second of the first channel: a rough measure of how high a sound sits.
float CrossingRate(const platform::AudioClip& c)
{
    const auto& s = c.Samples();
    const size_t step = static_cast<size_t>(c.Channels());
    size_t crossings = 0;
    // A crossing is a change of sign between neighbouring samples of the channel, with zero
    // counted as positive. A pure tone crosses twice per cycle, so 440 Hz measures about 880.
    for (size_t i = step; i < s.size(); i += step) crossings += (s[i - step] < 0) != (s[i] < 0);
    return static_cast<float>(crossings) / c.Length();
}

// Time of the loudest 20 ms window. [Units: s]
float LoudestMoment(const platform::AudioClip& c)
{
    const size_t window = static_cast<size_t>(c.Frequency()) / 50;
    double best = -1;
    size_t at = 0;
    // Windows do not overlap, and a remainder shorter than a window at the end is left out. At
    // 48000 Hz a window is 960 frames.
    for (size_t w = 0; w + window <= c.Frames(); w += window)
    {
        double energy = 0;
        for (size_t i = w; i < w + window; ++i) energy += c.Samples()[i * c.Channels()] * c.Samples()[i * c.Channels()];
        // Starting best at -1 lets even a silent first window count, and the strict comparison
        // keeps the earliest of equal windows.
        if (energy > best) best = energy, at = w;
    }
    // Reports the middle of the window: one starting at frame 48000 gives 48480 / 48000 = 1.01 s.
    return static_cast<float>(at + window / 2) / static_cast<float>(c.Frequency());
}
} // namespace

TEST(SoundLibrary, EveryClipIsFiniteWithinFullScaleAndOneShotsStartAndEndQuiet)
{
    ASSERT_GE(sounds::Names().size(), 30u);
    for (const std::string& name : sounds::Names())
    {
        SCOPED_TRACE(name);
        const auto clip = sounds::Get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_EQ(clip->Frequency(), 48000);
        EXPECT_EQ(clip->Channels(), name.starts_with("music") ? 2 : 1) << "effects are mono so they can be placed in 3D";
        EXPECT_GT(clip->Length(), 0.03f);
        float peak = 0;
        for (float s : clip->Samples())
        {
            // Must come before the peak is updated, because std::max would pass over a NaN here
            // and leave the peak looking normal.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.3f) << "audible at volume 1";
        // Loops are exempt because they have no audible ends; their seam is judged against their
        // own motion in the next test.
        if (!sounds::IsLoop(name))
        {
            EXPECT_LT(std::abs(clip->Samples().front()), 0.02f) << "starts with a click";
            EXPECT_LT(std::abs(clip->Samples().back()), 0.02f) << "ends with a click";
        }
        EXPECT_EQ(sounds::Get(name), clip) << "synthesised once and kept";
    }
}

TEST(SoundLibrary, LoopsWrapWithoutAJumpLargerThanTheirOwnMotion)
{
    for (const char* name : {"fire_loop", "water_skim_loop", "music_menu", "music_play_1", "music_play_2"})
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(sounds::IsLoop(name));
        const auto clip = sounds::Get(name);
        const auto& s = clip->Samples();
        const size_t ch = static_cast<size_t>(clip->Channels());
        for (size_t c = 0; c < ch; ++c)
        {
            std::vector<float> steps;
            for (size_t i = ch + c; i < s.size(); i += ch) steps.push_back(std::abs(s[i] - s[i - ch]));
            // Puts the 99th percentile step in its sorted place, for example index 990 of 1000.
            // Using it instead of the maximum keeps a few sharp transients from excusing a jump at
            // the seam.
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
            const float typical = steps[steps.size() * 99 / 100];
            // Compares the channel's first sample with its last one, which are neighbours when the
            // clip wraps.
            EXPECT_LE(std::abs(s[c] - s[s.size() - ch + c]), typical) << "channel " << c;
        }
    }
}

TEST(SoundLibrary, SoundsSitWhereTheirKindDoes)
{
    const auto boom = sounds::Get("landing_boom"), click = sounds::Get("ui_click"), skim = sounds::Get("water_skim_loop"),
               hurt = sounds::Get("hurt_1");
    // The rate is roughly twice the frequency for a simple tone, so this limit corresponds to
    // about 300 Hz.
    EXPECT_LT(CrossingRate(*boom), 600.0f) << "a boom is low";
    EXPECT_GT(CrossingRate(*click), 2000.0f) << "a click is high";
    EXPECT_GT(CrossingRate(*skim), 3000.0f) << "spray is a hiss";
    EXPECT_GT(CrossingRate(*hurt), 150.0f);
    EXPECT_LT(CrossingRate(*hurt), 2500.0f) << "a voice sits between";
    EXPECT_LT(click->Length(), 0.1f);
    // The flash's swell peaks at the white moment, one second in.
    EXPECT_NEAR(LoudestMoment(*sounds::Get("white_flash")), 1.0f, 0.1f);
}

TEST(SoundLibrary, FamiliesGroupVariationsAndUnknownNamesAreReported)
{
    EXPECT_EQ(sounds::Family("punch").size(), 3u);
    EXPECT_EQ(sounds::Family("footstep_ground").size(), 4u);
    ASSERT_EQ(sounds::Family("explosion").size(), 1u);
    EXPECT_EQ(sounds::Family("explosion")[0], sounds::Get("explosion"));
    EXPECT_TRUE(sounds::Family("punch_1").empty()) << "a family is asked for by its base name";
    EXPECT_EQ(sounds::Bases().size(), 23u);

    // The capture has to exist before the failing lookup so that it sees the error.
    platform::LogCapture log;
    EXPECT_EQ(sounds::Get("trumpet"), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "trumpet"));
    EXPECT_FALSE(sounds::IsLoop("trumpet"));
}
