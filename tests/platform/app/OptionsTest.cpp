/*
 * Feeds argument lists to the command line parser and checks the returned code, the filled Options
 * and the text on stderr. The Parse helper builds argv and captures the error output around each
 * call. A code of -1 means that the program may go on, and 2 means that the input was refused. The
 * tests cover accepted values and defaults, the edges of the numeric ranges, the wording of errors
 * and flags whose value is optional.
 */
#include "platform/app/Options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace platform::app;

namespace
{
// Stderr is captured on each call, so expected complaints stay out of the test log even when the
// caller does not ask for them through `errors`.
int Parse(std::vector<std::string> args, Options& o, std::string* errors = nullptr)
{
    args.insert(args.begin(), "aegis");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    testing::internal::CaptureStderr();
    const int code = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o);
    const std::string text = testing::internal::GetCapturedStderr();
    if (errors) *errors = text;
    return code;
}
} // namespace

TEST(Options, WindowAndScreenshotFlags)
{
    Options o;
    ASSERT_EQ(Parse({"--size", "640x360", "--screenshot", "a.png", "--at", "2.5", "--every", "0.5", "--stats"}, o),
              -1);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 360);
    EXPECT_TRUE(o.sizeSet);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_FLOAT_EQ(o.screenshotAt, 2.5f);
    EXPECT_FLOAT_EQ(o.screenshotEvery, 0.5f);
    EXPECT_TRUE(o.stats);

    Options defaults;
    ASSERT_EQ(Parse({}, defaults), -1);
    EXPECT_FALSE(defaults.sizeSet);
    EXPECT_EQ(defaults.width, 1280);
}

TEST(Options, BadInputExitsWithTwo)
{
    // Some entries are well formed and still refused: 8x8 as a size, and 1 as a fixed step, which
    // is above the maximum of 0.333 s.
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "640"},       {"--size", "640x"},  {"--size", "8x8"},
        {"--size", "640x360x2"}, {"--size", "axb"},   {"--at", "-1"},
        {"--no-such-flag"},      {"--fixed-dt", "1"}, {"--device", "toaster"},
    };
    for (const auto& args : bad)
    {
        Options o;
        EXPECT_EQ(Parse(args, o), 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
}

TEST(Options, NumbersAreDecimalAndKeepTheirFullRange)
{
    Options o;
    // A parser that guessed the base from the leading zero would read 010 as 8.
    ASSERT_EQ(Parse({"--seed", "010", "--frames", "010", "--fixed-dt", "0.02"}, o), -1);
    EXPECT_EQ(o.seed, 10u) << "not octal";
    EXPECT_EQ(o.frames, 10);
    EXPECT_FLOAT_EQ(o.fixedDt, 0.02f);
    // The seed is 2^64 - 1, the largest 64-bit value, which a detour through a signed or floating
    // type would spoil. --fixed-dt stands last, so there is nothing it could take as its value.
    ASSERT_EQ(Parse({"--seed", "18446744073709551615", "--fixed-dt"}, o), -1);
    EXPECT_EQ(o.seed, 18446744073709551615u);
    EXPECT_FLOAT_EQ(o.fixedDt, 1.0f / 60.0f) << "--fixed-dt alone is 60 frames a second";
}

TEST(Options, EveryBadValueGetsOneLineNamingTheFlagTheValueAndWhatIsAllowed)
{
    // The second string only has to occur in the output, so some entries give just its start. The
    // seed ending in 616 is 2^64, one too many, and must be refused and not wrap to 0.
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"--at", "nan"}, "--at 'nan' is not allowed; expected seconds from 0 to 3600"},
        {{"--at", "inf"}, "--at 'inf'"},
        {{"--at", "-1"}, "--at '-1'"},
        {{"--every", "0"}, "--every '0' is not allowed; expected seconds from 0.1 to 3600"},
        {{"--fixed-dt", "nan"}, "--fixed-dt 'nan' is not allowed; expected seconds from 0.0001 to 0.333"},
        {{"--fixed-dt", "0x1"}, "--fixed-dt '0x1'"},
        {{"--seed", "-1"}, "--seed '-1' is not allowed; expected a whole number from 0 to 18446744073709551615"},
        {{"--seed", "18446744073709551616"}, "--seed '18446744073709551616'"},
        {{"--seed", "0x10"}, "--seed '0x10'"},
        {{"--frames", "-5"}, "--frames '-5' is not allowed; expected a whole number from 0 to 9223372036854775807"},
        {{"--frames", "1.5"}, "--frames '1.5'"},
        {{"--size", "0x10x100"}, "--size '0x10x100' is not allowed; expected WxH"},
        {{"--device", "toaster"}, "'toaster' is not a device profile; expected one of desktop"},
    };
    for (const auto& [args, message] : bad)
    {
        Options o;
        std::string errors;
        EXPECT_EQ(Parse(args, o, &errors), 2) << args[0] << " " << args[1];
        EXPECT_NE(errors.find(message), std::string::npos) << errors;
        // One newline means one line per mistake, with no usage text after it.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
}

// The bot's mode is an optional value: bare --autoplay keeps the virtual names and never takes the
// next flag as its mode.
TEST(Options, AutoplayTakesAnOptionalModeAndACountOfQuests)
{
    struct Case
    {
        std::vector<std::string> args;
        bool devices;
    };
    const std::vector<Case> cases = {
        {{"--autoplay"}, false},
        {{"--autoplay", "--seed", "3"}, false},
        {{"--autoplay", "names", "--seed", "3"}, false},
        {{"--autoplay", "devices", "--seed", "3"}, true},
        {{"--seed", "3", "--autoplay", "devices"}, true},
    };
    for (const auto& c : cases)
    {
        Options o;
        ASSERT_EQ(Parse(c.args, o), -1) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
        EXPECT_TRUE(o.autoplay);
        // With a single argument 1 % 1 is 0, so the label falls back to the flag itself and does
        // not index past the end.
        EXPECT_EQ(o.autoplayDevices, c.devices) << c.args[1 % c.args.size()];
        // The cases with more than one argument all set the seed to 3, so this also shows that
        // --autoplay did not swallow --seed. The bare case keeps the default of 1.
        EXPECT_EQ(o.seed, c.args.size() > 1 ? 3u : 1u);
    }
    Options o;
    EXPECT_EQ(o.autoplayQuests, 5);
    ASSERT_EQ(Parse({"--autoplay", "--autoplay-quests", "2"}, o), -1);
    EXPECT_EQ(o.autoplayQuests, 2);
    // 0 and 1001 lie just outside the accepted range, and "two" is no number at all.
    for (const char* bad : {"0", "1001", "two"})
        EXPECT_EQ(Parse({"--autoplay-quests", bad}, o), 2) << bad;
    // A word that does not start a flag is taken as the mode, so an unknown one is an error and is
    // not skipped.
    EXPECT_EQ(Parse({"--autoplay", "mouse"}, o), 2);
}
