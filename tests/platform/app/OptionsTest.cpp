#include "platform/app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::app;

namespace
{
int Parse(std::vector<std::string> args, Options& o)
{
    args.insert(args.begin(), "aegis");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    testing::internal::CaptureStderr();
    const int code = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o);
    testing::internal::GetCapturedStderr();
    return code;
}
} // namespace

TEST(Options, WindowAndScreenshotFlags)
{
    Options o;
    ASSERT_EQ(Parse({"--size", "640x360", "--screenshot", "a.png", "--at", "2.5", "--stats"}, o), -1);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 360);
    EXPECT_TRUE(o.sizeSet);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_FLOAT_EQ(o.screenshotAt, 2.5f);
    EXPECT_TRUE(o.stats);

    Options defaults;
    ASSERT_EQ(Parse({}, defaults), -1);
    EXPECT_FALSE(defaults.sizeSet);
    EXPECT_EQ(defaults.width, 1280);
}

TEST(Options, BadInputExitsWithTwo)
{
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
