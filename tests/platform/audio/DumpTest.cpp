/*
 * Records the mixer's output to a WAV file and checks the bytes, then the ways in which writing
 * can fail. Clips of constant value make each expected sample computable. A dump is finished
 * either by StopDump or by shutting the engine down, and a write error during the run shows up as
 * a failed StopDump.
 */
#include "tests/platform/audio/AudioFixture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace platform;
using namespace platform::test;

namespace
{
// WAV numbers are little-endian. The top byte is widened to unsigned first, because shifting a
// value of 128 or more by 24 would overflow int.
uint32_t U32(const std::vector<unsigned char>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
int16_t S16(const std::vector<unsigned char>& b, size_t at) { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); }
} // namespace

TEST(AudioDump, WritesWhatTheMixerProducedAsAFinishedWav)
{
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/run.wav";
    {
        AudioWorld a;
        ASSERT_TRUE(Audio::StartDump(path));
        // The source is 2D, so moving it aside must leave both channels equal.
        a.source->transform().SetPosition({3, 0, 0});
        a.source->PlayOneShot(ConstantClip(0.5f, kBlock + 10));
        a.world.RunFrames(3);
        // Shutting the engine down finalises the file.
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);

    // A 44 byte header, then 3 blocks of 960 frames at 4 bytes (two 16-bit channels): 11564 bytes.
    ASSERT_EQ(b.size(), 44 + 3 * kBlock * 4);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32(b, 24), 48000u);
    EXPECT_EQ(b[22], 2) << "stereo";
    EXPECT_EQ(U32(b, 40), 3 * kBlock * 4);
    EXPECT_EQ(S16(b, 44), 16384) << "0.5 full scale";
    EXPECT_EQ(S16(b, 46), 16384);
    // The clip has 970 frames, so frame 969 is its last and 970 is silent.
    EXPECT_EQ(S16(b, 44 + (kBlock + 9) * 4), 16384);
    EXPECT_EQ(S16(b, 44 + (kBlock + 10) * 4), 0);
}

TEST(AudioDump, AnUnwritablePathIsReportedAndOutputIsClampedToFullScale)
{
    AudioWorld a;
    EXPECT_FALSE(Audio::StartDump("/nonexistent-dir/run.wav"));
    EXPECT_TRUE(a.world.Log().Contains(LogLevel::Error, "/nonexistent-dir/run.wav"));

    // The two add up to 1.5, which has to come out as 1.0.
    a.source->PlayOneShot(ConstantClip(0.75f, kBlock));
    a.source->PlayOneShot(ConstantClip(0.75f, kBlock));
    a.world.RunFrames(1);
    EXPECT_EQ(a.capture.Left(0), 1.0f);
}

TEST(AudioDump, ADumpThatCannotBeWrittenWholeIsAnError)
{
    AudioWorld a;
    EXPECT_FALSE(Audio::StartDump("/dev/full")) << "opens, but the header cannot be written";
    EXPECT_TRUE(a.world.Log().Contains(LogLevel::Error, "No space left on device"));

    // A disk that fills up during the run: a file size limit makes the later writes fail.
    const std::string path = a.world.DataDir() + "/run.wav";
    ASSERT_TRUE(Audio::StartDump(path));
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error instead.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Room for the header and one block (44 + 3840 bytes), but not for two.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    a.source->PlayOneShot(ConstantClip(0.5f, kBlock));
    a.world.RunFrames(30);
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(Audio::StopDump());
    EXPECT_TRUE(a.world.Log().Contains(LogLevel::Error, "could not be written: File too large"));
    EXPECT_TRUE(Audio::StopDump()) << "nothing left to report";
}
