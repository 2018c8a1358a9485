/*
 * Checks how event names are cleaned, when events reach the analytics file, how that file rotates,
 * and that configured keys stay out of both log and file. Events enter through TovikAnalytics or
 * straight through the SandboxAnalytics service, and end as lines of analytics.jsonl in the
 * world's data directory. The service starts on a worker thread, so tests that need it wait in
 * real time for Started before they go on.
 */
#include "tests/ads/AdsFixture.h"

#include "platform/runtime/Prefs.h"
#include "platform/vendor/SandboxAnalytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace adstest;
using platform::vendor::SandboxAnalytics;

namespace
{
// A file that cannot be opened reads as an empty string, so a missing file shows up only in checks
// that expect some text.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

TEST(TovikAnalytics, TheFilterCleansNamesIntoTheServiceCharacterSet)
{
    struct Case
    {
        const char* text;
        const char* name;
    };
    // Digits, dots and spaces at the front are dropped, so "3. Fire fight" loses its number while
    // "Quest 2" keeps it. Elsewhere a run of other characters becomes one underscore: "a--b!!c"
    // gives "a_b_c". A name with nothing left comes out empty.
    const Case cases[] = {
        {"Quest 2 Save the mayor StartTask", "Quest_2_Save_the_mayor_StartTask"},
        {"3. Fire fight", "Fire_fight"},
        {"<color=red>Hit</color>", "_color_red_Hit_color_"},
        {"a--b!!c", "a_b_c"},
        {"Ends with!", "Ends_with_"},
        {". 12 .. 3", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TovikAnalytics::Filter(c.text), c.name) << c.text;
}

TEST(TovikAnalytics, EachStartCountsASessionAndEventsReachTheFileOnceTheServiceIsUp)
{
    AdsWorld::Options o;
    // Both runs share this directory, so the session count and the event file carry over from the
    // first to the second.
    o.dataDir = platform::test::MakeTempDir();
    for (int run = 1; run <= 2; ++run)
    {
        SCOPED_TRACE(run);
        AdsWorld world(o);
        world.w.RunFrames(1);
        EXPECT_EQ(platform::Prefs::GetInt("Session"), run);
        TovikAnalytics::Instance()->LogEvent("Quest 1 Begin");
        // The dependency check finishes on a worker thread; the service comes up on the main thread.
        ASSERT_TRUE(world.RunUntilReal([] { return SandboxAnalytics::Get().Started(); }));
        TovikAnalytics::Instance()->LogEvent("After start");
    }
    const std::string file = ReadFile(o.dataDir + "/analytics.jsonl");
    // Two runs log two events each here, which makes four lines; the code under test adds the
    // other two.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 6) << file;
    EXPECT_NE(file.find(R"("name":"Quest_1_Begin")"), std::string::npos) << "events sent before the start wait for it";
    EXPECT_NE(file.find(R"("name":"After_start")"), std::string::npos);
}

TEST(TovikAnalytics, TheEventFileRotatesBeforeItPassesFiveMebibytes)
{
    AdsWorld world;
    ASSERT_TRUE(world.RunUntilReal([] { return SandboxAnalytics::Get().Started(); }));
    const std::string name(1000, 'e');
    // 6000 names of 1000 characters are 6,000,000 bytes before any other text, more than the
    // 5,242,880 of five mebibytes, so the file has to rotate.
    for (int i = 0; i < 6000; ++i) SandboxAnalytics::Get().LogEvent(name);
    const std::string dir = world.w.DataDir();
    ASSERT_TRUE(std::filesystem::exists(dir + "/analytics.1.jsonl"));
    EXPECT_LE(std::filesystem::file_size(dir + "/analytics.1.jsonl"), SandboxAnalytics::kRotateBytes);
    EXPECT_LE(std::filesystem::file_size(dir + "/analytics.jsonl"), SandboxAnalytics::kRotateBytes);
}

TEST(TovikAnalytics, KeysAndPasswordsNeverReachTheLogOrTheEventFile)
{
    AdsWorld::Options o = AdsWorld::Options{};
    // The bundle code is plain "secret" with no dash, so the searches for "secret-" below do not
    // trip over it.
    o.androidText = AndroidText("AppLovinSDKKeyX:Xsecret-sdk-key\nKeystorePasswordX:Xsecret-store-pass\n"
                                "LevelPlayKeyX:Xsecret-app-key\nBundleCodeX:Xsecret\n");
    o.fillA = o.fillM = o.fillI = 1;
    AdsWorld world(o);
    // The service starts on a worker thread; the frames below may pass before it does.
    ASSERT_TRUE(world.RunUntilReal([] { return SandboxAnalytics::Get().Started(); }));
    world.InitAndLoad();
    world.ads->ShowAds();
    world.w.RunFor(9);
    world.ads->ShowRewardedAds();
    world.w.RunFor(12);
    ASSERT_EQ(world.max->adUnitId, "shipped/max-inter") << "the package ran on the file";
    for (const auto& line : world.w.Log().Lines())
        EXPECT_TRUE(line.text.find("secret-") == std::string::npos) << line.text;
    const std::string file = ReadFile(world.w.DataDir() + "/analytics.jsonl");
    // Shows that the file was read and holds ad events; on an empty string the next check would
    // pass without proving anything.
    EXPECT_NE(file.find("ADMOB_Inter_Shown"), std::string::npos);
    EXPECT_EQ(file.find("secret-"), std::string::npos);
}
