/*
 * Checks how ad settings reach the configuration, first from shipped text lines and then from a
 * JSON file fetched from a local server. Entry and File build that JSON, Linked makes a world
 * whose shipped link points at it, and the test runs the world until a field or a log line shows
 * how far the apply got. A path is served before the world that fetches it is made. Remote IDs
 * begin with "r/" by default and the shipped banner is "shipped/banner", so a check can tell which
 * source won.
 */
#include "tests/ads/AdsFixture.h"
#include "tests/ads/LoopbackServer.h"

#include "platform/net/Http.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Time.h"

#include <gtest/gtest.h>

using namespace adstest;

namespace
{
// One complete remote entry; `overrides` replace or (with an empty value) remove keys.
std::string Entry(std::map<std::string, std::string> overrides = {})
{
    // A full set of keys by default, because a missing key has an effect of its own: it clears its
    // field or stops the apply. A test therefore names only the keys it is about.
    std::map<std::string, std::string> keys = {
        {"LowBanner", "r/low-banner"}, {"BannerID", "r/banner"}, {"AppOpenID", "r/app-open"},
        {"LowAppOpenID", "r/low-app-open"}, {"LowInterstitialID", "r/low-inter"}, {"InterstitialID", "r/inter"},
        {"RewardedID", "r/rewarded"}, {"RewardedInterstitial", "r/rewarded-inter"}, {"NativeBanner", "r/native"},
        {"LowNativeBanner", "r/low-native"}, {"AdmobAppID", "r/app"}, {"AppLovinBannerID", "r/max-banner"},
        {"AppLovinAppOpenID", "r/max-app-open"}, {"AppLovinInterstitialID", "r/max-inter"},
        {"AppLovinRewardedID", "r/max-rewarded"}, {"AppLovinNativeBannerID", "r/max-mrec"},
        {"LevelPlayKey", "r/key"}, {"DisableAdsVersion", "0.0.0"}, {"DisableInHouse", "0"},
        {"InterstitialOrder", "MIA"}, {"RewardedOrder", "IMA"}, {"50PercentAds", "0"}, {"FirstAdMiss", "0"}};
    // A key is removed by the word absent in angle brackets; an empty string would stay in the
    // file as an empty value.
    for (auto& [k, v] : overrides)
        if (v == "<absent>")
            keys.erase(k);
        else
            keys[k] = v;
    std::string out = "{";
    for (auto& [k, v] : keys)
    {
        // Anything longer than the opening brace means a pair is already there, so a comma is due.
        if (out.size() > 1) out += ',';
        // Written as strings without escaping, numbers included, so a test value must not contain
        // quotes or backslashes.
        out.append("\"").append(k).append("\":\"").append(v).append("\"");
    }
    return out + "}";
}

std::string File(const std::vector<std::string>& entries)
{
    // Entries go under Android only, the configuration these tests read.
    std::string out = "{\"iOS\":[],\"Android\":[";
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (i) out += ',';
        out += entries[i];
    }
    return out + "]}";
}

// A world whose shipped Android file points the download at `url`.
AdsWorld::Options Linked(const std::string& url)
{
    AdsWorld::Options o;
    // X:X parts the field from its value. A line with two separators is ignored, so the link
    // itself must not contain one.
    o.androidText = AndroidText("JsonLinkX:X" + url + "\n");
    return o;
}

bool Downloaded(AdsWorld& world, size_t logLinesBefore, const std::string& fragment)
{
    // Counts matching lines instead of asking for one, so with an earlier count it waits for a new
    // message; with 0 the first match is enough.
    return world.RunUntilReal([&] { return world.w.Log().Count(fragment) > logLinesBefore; });
}
} // namespace

TEST(AdsConfigLoader, TheShippedTextFileSetsFieldsIgnoresMalformedLinesAndLogsBadOnes)
{
    platform::LogCapture log;
    platform::Log::SetEnabled(true);
    AdsConfigAndroid config;
    // One case per line, in order: blanks and a carriage return around the parts, two separators,
    // no separator, an empty line, text for an integer field, an unknown field, a good integer,
    // and an empty value. Only the fifth and sixth are expected in the log.
    const platform::TextAsset file("AndroidIds",
                                   "  BannerID X:X unit/banner \r\n"
                                   "InterstitialIDX:XaX:Xb\n"
                                   "RewardedID unit/rewarded\n"
                                   "\n"
                                   "BundleCodeX:Xabc\n"
                                   "NoSuchFieldX:Xvalue\n"
                                   "BundleCodeX:X42\n"
                                   "JsonLinkX:X\n");
    AdsConfigLoader::LoadIdsFromTextFile(&file, config);

    EXPECT_EQ(config.BannerID, "unit/banner");
    EXPECT_EQ(config.InterstitialID, "default") << "two separators: ignored";
    EXPECT_EQ(config.RewardedID, "default") << "no separator: ignored";
    EXPECT_EQ(config.BundleCode, 42) << "later lines still apply after errors";
    EXPECT_EQ(config.JsonLink, "");
    ASSERT_EQ(log.Lines().size(), 2u) << "malformed lines are ignored silently";
    EXPECT_EQ(log.Lines()[0].text, "Failed to parse 'abc' as an integer for field BundleCode");
    EXPECT_EQ(log.Lines()[1].text, "Field NoSuchField not found in AdsConfig");

    AdsConfigLoader::LoadIdsFromTextFile(nullptr, config);
    EXPECT_EQ(config.BannerID, "unit/banner") << "a missing file changes nothing";
}

TEST(AdsConfigLoader, WithoutALinkNothingIsFetchedAndTheShippedValuesHold)
{
    AdsWorld world;
    // Something that must not happen cannot be waited for, so the world runs for a while and the
    // log and load count are checked afterwards.
    world.w.RunFor(1.5);
    EXPECT_EQ(world.loader->AdIdsJson, "");
    EXPECT_EQ(world.loader->adsConfigAndroid->BannerID, "shipped/banner");
    EXPECT_EQ(world.w.Log().Count("Error downloading JSON file"), 0u);
    EXPECT_EQ(AdsWorld::Network("A").Loads(AdFormat::Interstitial), 0) << "no reload from the loader itself";
}

TEST(AdsConfigLoader, TwoEntriesApplyInOrderTheSecondWinsAndOneReloadFollows)
{
    LoopbackServer server;
    server.Serve("/ads.json", File({Entry({{"BannerID", "first/banner"}, {"InterstitialOrder", "AIM"}}),
                                    Entry({{"BannerID", "second/banner"}, {"FirstAdMiss", "1"}})}));
    AdsWorld world(Linked(server.Url("/ads.json")));
    ASSERT_TRUE(world.RunUntilReal([&] { return world.loader->adsConfigAndroid->BannerID == "second/banner"; }));

    // The first entry asked for AIM, but the second carries the default MIA. Entries are applied
    // whole, one over the other, so a key that the second test entry does not override still
    // replaces the first one's value.
    EXPECT_EQ(world.ads->InterstitalAdsOrder, "MIA");
    EXPECT_EQ(world.ads->RewardedAdsOrder, "IMA");
    ASSERT_EQ(world.ads->interstitialOrder.size(), 3u);
    EXPECT_EQ(world.ads->interstitialOrder[0].Character, u'M');
    // orderNumber counts from 1, so the letter at index 2 has number 3.
    EXPECT_EQ(world.ads->interstitialOrder[2].orderNumber, 3);
    EXPECT_TRUE(world.ads->FirstMissAd);
    EXPECT_EQ(world.max->adUnitId, "r/max-inter") << "MAX re-reads its IDs";
    EXPECT_EQ(world.loader->adsConfigAndroid->AppLovinSDKKey, "default") << "the remote file cannot reach the key";

    // Leaves time for a surplus reload, which would raise the count to 2.
    world.w.RunFor(2);
    EXPECT_EQ(AdsWorld::Network("A").Loads(AdFormat::Interstitial), 1) << "one reload after the last entry";
}

TEST(AdsConfigLoader, AMissingKeyClearsItsFieldAndAMissingOrderStopsTheApplyAtTheRebuild)
{
    LoopbackServer server;
    server.Serve("/ids.json", File({Entry({{"BannerID", "<absent>"}, {"FirstAdMiss", "1"}})}));
    server.Serve("/order.json", File({Entry({{"InterstitialOrder", "<absent>"}, {"FirstAdMiss", "1"}}),
                                      Entry({{"BannerID", "later/banner"}})}));
    {
        // The inner scope ends this world before the next one is made, so the two never exist side
        // by side.
        AdsWorld world(Linked(server.Url("/ids.json")));
        // FirstMissAd is set after the IDs and the order, so once it is true the cleared banner ID
        // is final.
        ASSERT_TRUE(world.RunUntilReal([&] { return world.ads->FirstMissAd; }));
        EXPECT_EQ(world.loader->adsConfigAndroid->BannerID, "") << "the unit counts as not configured";
    }
    AdsWorld world(Linked(server.Url("/order.json")));
    ASSERT_TRUE(world.RunUntilReal([&] { return world.w.Log().Contains(platform::LogLevel::Error, "has no value"); }));
    EXPECT_FALSE(world.ads->InterstitalAdsOrder.has_value());
    EXPECT_FALSE(world.ads->FirstMissAd) << "the steps after the rebuild are skipped";
    // The apply is not undone on failure: the first entry's IDs were already written when the
    // rebuild stopped it. A value of "later/banner" would mean the second entry had run.
    EXPECT_EQ(world.loader->adsConfigAndroid->BannerID, "r/banner") << "later entries are skipped";

    // Cleared so that the error found next can only come from ShowAds and not from the failed
    // apply.
    world.w.Log().Clear();
    world.ads->ShowAds();
    EXPECT_TRUE(world.w.Log().Contains(platform::LogLevel::Error, "InterstitalAdsOrder has no value"))
        << "every interstitial request fails with a logged error";
}

TEST(AdsConfigLoader, BrokenFilesAndFailedDownloadsLeaveTheShippedValues)
{
    LoopbackServer server;
    server.Serve("/no-android.json", R"({"iOS": []})");
    server.Serve("/not-array.json", R"({"Android": {"BannerID": "x"}})");
    server.Serve("/invalid.json", R"({"Android": [ {"BannerID": )");
    // 100 nested arrays go past the depth of 64 named in the expected message.
    server.Serve("/deep.json", std::string(100, '[') + std::string(100, ']'));
    server.Serve("/missing.json", "gone", 404);
    // The banner value alone is 1048576 + 16 bytes, so the body passes the limit whatever the
    // other keys add.
    server.Serve("/huge.json", File({Entry({{"BannerID", std::string((1 << 20) + 16, 'x')}})}));
    struct Case
    {
        const char* path;
        const char* logged; // nullptr: nothing at all
        bool downloadError;
    };
    const Case cases[] = {
        {"/no-android.json", nullptr, false},
        {"/not-array.json", "\"Android\" is not an array", false},
        {"/invalid.json", "Invalid JSON in the ad configuration", false},
        {"/deep.json", "Invalid JSON in the ad configuration: JSON nested deeper than 64", false},
        {"/missing.json", "Error downloading JSON file: HTTP/1.1 404 Not Found", true},
        {"/huge.json", "Error downloading JSON file: Response larger than 1048576 bytes", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        AdsWorld world(Linked(server.Url(c.path)));
        // A case with a message waits for it. The one without has nothing to wait for, so a
        // condition that never holds uses up the 0.5 limit instead.
        if (c.logged)
            ASSERT_TRUE(Downloaded(world, 0, c.logged));
        else
            world.RunUntilReal([] { return false; }, 0.5);
        // More time after the failure, in which a mistaken reload would show up in the load count
        // below.
        world.w.RunFor(1.5);
        EXPECT_EQ(world.loader->adsConfigAndroid->BannerID, "shipped/banner");
        // The served entry would have set MIA, so AIM shows that the order was left alone too.
        EXPECT_EQ(world.ads->InterstitalAdsOrder, "AIM");
        EXPECT_EQ(AdsWorld::Network("A").Loads(AdFormat::Interstitial), 0) << "no reload";
        if (!c.logged)
        {
            for (const auto& line : world.w.Log().Lines()) EXPECT_NE(line.level, platform::LogLevel::Error) << line.text;
        }
    }
}

TEST(AdsConfigLoader, AStalledServerNeverHoldsAFrameAndTheTimeLimitEndsIt)
{
    LoopbackServer server;
    server.Stall("/stalled.json");
    AdsWorld world(Linked(server.Url("/stalled.json")));
    // Set before the first frame runs, so that the request meets the short limit and the test need
    // not wait long for the timeout.
    platform::net::Limits().totalTimeoutMs = 600;
    world.w.RunFrames(1);
    // The request waits on its worker thread while frames go on.
    world.w.RunFrames(50);
    // 1 + 50 frames. They have to pass in less real time than the 600 ms limit, because the next
    // check expects no error yet; a frame held up by the request would let the timeout in first.
    EXPECT_EQ(platform::Time::FrameCount(), 51u);
    EXPECT_EQ(world.w.Log().Count("Error downloading JSON file"), 0u);
    ASSERT_TRUE(Downloaded(world, 0, "Error downloading JSON file: "));
    EXPECT_TRUE(world.w.Log().Contains("Operation timed out"));
    EXPECT_EQ(world.loader->adsConfigAndroid->BannerID, "shipped/banner");
}

TEST(AdsConfigLoader, IntegerSwitchesAreOnOnlyForOneAndNonIntegersStopTheApply)
{
    LoopbackServer server;
    struct Case
    {
        const char* value;
        bool applied;
        bool on;
    };
    // 2 and -1 are good integers and so let the apply go on, but they leave the switch off; only
    // "yes" stops it.
    const Case cases[] = {{"1", true, true}, {"0", true, false}, {"2", true, false}, {"-1", true, false},
                          {"yes", false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        const std::string path = std::string("/half-") + c.value + ".json";
        server.Serve(path, File({Entry({{"50PercentAds", c.value}, {"FirstAdMiss", "1"}})}));
        AdsWorld world(Linked(server.Url(path)));
        // Starts at the opposite of the expected value, so a switch that is never written cannot
        // pass by chance: for "1" it begins false and has to become true.
        world.ads->ShowAds50Percent = !c.on;
        // The order is applied before the switches, so seeing MIA is not enough. The wait also
        // needs FirstMissAd, which is set after 50PercentAds, or the error that stops the apply
        // there.
        ASSERT_TRUE(world.RunUntilReal([&] {
            return world.ads->InterstitalAdsOrder == "MIA" &&
                   (world.ads->FirstMissAd || world.w.Log().Contains(platform::LogLevel::Error, "50PercentAds"));
        }));
        if (c.applied)
        {
            EXPECT_EQ(world.ads->ShowAds50Percent, c.on);
            EXPECT_TRUE(world.ads->FirstMissAd);
        }
        else
        {
            EXPECT_TRUE(world.w.Log().Contains(platform::LogLevel::Error, "'yes' for 50PercentAds is not an integer"));
            EXPECT_FALSE(world.ads->FirstMissAd) << "the apply stopped before the next switch";
        }
    }
}

TEST(AdsConfigLoader, DisablingTheRunningVersionTakesTheBannerAwayAtOnce)
{
    LoopbackServer server;
    // Uses the version the test program reports, so the entry matches the running build whatever
    // its number is.
    server.Serve("/off.json", File({Entry({{"DisableAdsVersion", platform::Application::Version()}})}));
    AdsWorld::Options o;
    o.fillA = 1;
    AdsWorld world(o);
    world.InitAndLoad();
    world.ads->ShowBanner();
    world.w.RunFor(0.5);
    // The banner has to be up first, or its absence at the end would prove nothing.
    ASSERT_TRUE(AdsWorld::Network("A").BannerVisible(AdFormat::Banner));

    // The world was made without a link, so the download is started by hand, once the banner is
    // showing.
    world.loader->AdIdsJson = server.Url("/off.json");
    world.loader->StartCoroutine(world.loader->DownloadAdIdsFile());
    ASSERT_TRUE(world.RunUntilReal([&] { return world.ads->Disable; }));
    // Checked without running another frame after Disable is seen, so the banner must already be
    // gone by then.
    EXPECT_FALSE(world.native->CanShowBanner);
    EXPECT_FALSE(AdsWorld::Network("A").BannerVisible(AdFormat::Banner));
}
