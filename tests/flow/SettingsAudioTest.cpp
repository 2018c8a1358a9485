/*
 * Tests how device properties become render scale and frame rate, and how sounds, fades and mixer
 * snapshots change over time. The settings tests switch the process-wide device profile or screen
 * width, create an AppSettings object through Apply and read the global results. The audio tests
 * start the shared services in a Boot scene and watch the music and effects sources while frames
 * run. Fades and transitions need frames to progress, so their tests check a midpoint and then the
 * end.
 */
#include "tests/flow/FlowFixture.h"

#include "core/AudioClipsList.h"
#include "flow/AppSettings.h"
#include "flow/PlaySfx.h"
#include "flow/SnapshotTransition.h"
#include "platform/audio/AudioMixer.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <optional>

using namespace platform;
using namespace platform::test;
using game::AppSettings;
using game::RenderRes;

namespace
{
// The device profile and the window size are process-wide: put them back after each test.
class DeviceSettings : public ::testing::Test
{
protected:
    // Runs even after a failed assertion, so one test's phone profile or window width does not
    // leak into the next test in the process.
    void TearDown() override
    {
        Device::Use("desktop");
        Screen::SetSize(1280, 720);
    }
    // Selects a device and creates the settings as the engine would from a saved scene, with the
    // editor values written before the creation step reads them.
    AppSettings& Apply(const char* device, const std::function<void(AppSettings&)>& editor = {})
    {
        EXPECT_TRUE(Device::Use(device)) << device;
        auto& go = GameObject::Create(std::string("Settings ") + device);
        // Made inactive first, since adding the component to an active object would run its
        // creation step before the editor callback has set anything.
        go.SetActive(false);
        auto& settings = go.AddComponent<AppSettings>();
        if (editor) editor(settings);
        go.SetActive(true); // creation step runs now, with the editor values in place
        return settings;
    }

    World w;
};

TEST_F(DeviceSettings, RenderScaleAndFrameRateFollowMemoryAndScreenWidth)
{
    struct Case
    {
        const char* device;
        int threshold;
        RenderRes size;
        float scale;
        int fps;
    };
    // Expected scale is the chosen width over the device's screen width, as in 1280 / 2400 =
    // 0.533. The low-memory rule replaces it with 0.5 and 30 fps when memory is at or below the
    // threshold. The mid phone's 3999 MB is therefore low at a threshold of 3999 but not at 3998.
    const Case cases[] = {
        {"phone-mid", 2200, RenderRes::_720p, 1280.0f / 2400, 60},   // 3999 MB: just below a good device
        {"phone-high", 2200, RenderRes::_1080p, 1920.0f / 2400, 60}, // 8192 MB
        {"tablet", 2200, RenderRes::_1080p, 1920.0f / 2560, 60},
        {"phone-low", 2200, RenderRes::_720p, 0.5f, 30},           // 2000 MB: low-memory rule
        {"phone-mid", 3999, RenderRes::_720p, 0.5f, 30},           // at the threshold counts as low
        {"phone-mid", 3998, RenderRes::_720p, 1280.0f / 2400, 60}, // one above it does not
    };
    for (const Case& c : cases)
    {
        // Each pass adds another settings object to the same World, and the newest one sets the
        // global values that are checked.
        AppSettings& s = Apply(c.device, [&](AppSettings& e) { e.minRamThreshold = c.threshold; });
        SCOPED_TRACE(std::string(c.device) + " threshold " + std::to_string(c.threshold));
        EXPECT_EQ(s.maxRenderSize, c.size);
        EXPECT_EQ(s._sysTemMemory, Device::Current().systemMemoryMB);
        EXPECT_NEAR(QualitySettings::RenderScale(), c.scale, 1e-5f);
        EXPECT_EQ(Application::TargetFrameRate(), c.fps);
    }
    EXPECT_EQ(QualitySettings::VSyncCount(), 0);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.033f);
}

TEST_F(DeviceSettings, AFixedSizeIsKeptAndTheScaleClampedToHalfAndDouble)
{
    struct Case
    {
        RenderRes size;
        int screenWidth;
        float scale;
    };
    // The scale is the fixed width over the screen width, limited to 0.5 through 2: 1280 / 5000 =
    // 0.256 becomes 0.5, 1920 / 1600 = 1.2 stays, and 2560 / 1000 = 2.56 becomes 2. The native
    // size and the unknown value 7 divide the screen width by itself, giving 1.
    const Case cases[] = {
        {RenderRes::_Native, 1280, 1.0f},       {RenderRes::_720p, 5000, 0.5f}, // 0.256 raised
        {RenderRes::_1080p, 1600, 1.2f},        // above the screen's own resolution
        {RenderRes::_1440p, 1000, 2.0f},        // 2.56 lowered
        {static_cast<RenderRes>(7), 900, 1.0f}, // unknown sizes use the screen's width
    };
    for (const Case& c : cases)
    {
        // The width must be set before Apply, because the scale is worked out when the component
        // is created.
        Screen::SetSize(c.screenWidth, 700);
        // The desktop keeps its own memory; a zero threshold keeps the low-memory rule out.
        AppSettings& s = Apply("desktop",
                               [&](AppSettings& e)
                               {
                                   // Stops the memory check from choosing the size, so the value
                                   // given here must still be there afterwards.
                                   e.fixedRenderScale = true;
                                   e.maxRenderSize = c.size;
                                   e.minRamThreshold = 0;
                               });
        SCOPED_TRACE(std::string(game::RenderResName(c.size)) + " on " + std::to_string(c.screenWidth));
        EXPECT_EQ(s.maxRenderSize, c.size);
        EXPECT_NEAR(QualitySettings::RenderScale(), c.scale, 1e-5f);
    }
}

// --- Audio service ---

struct AudioWorld
{
    // Declared before the services, so the World exists before they are built and is destroyed
    // after them.
    World w;
    flowtest::Services s;
    AudioWorld()
    {
        w.LoadScene("Boot", [&] { s = flowtest::BuildServices(); });
    }
};

TEST(AudioManager, FadeStopEndsAtOnceOnASilentSourceAndRestoresTheVolumeAfterAFade)
{
    AudioWorld a;
    AudioSource& music = *a.s.audio->BG;
    music.volume = 0.8f;

    // The source is not playing yet, so there is nothing to fade. The task is complete on return,
    // as it is for a null source, and the volume is untouched.
    Task<void> idle = game::AudioManager::FadeStopAudio(&music, 1);
    EXPECT_TRUE(idle.IsCompleted());
    EXPECT_EQ(music.volume, 0.8f);
    EXPECT_TRUE(game::AudioManager::FadeStopAudio(nullptr, 1).IsCompleted());

    a.s.audio->PlayBG();
    a.w.RunFrames(1);
    Task<void> fade = game::AudioManager::FadeStopAudio(&music, 1);
    // Half of a one-second fade leaves half of the starting volume, 0.4, give or take 0.04 for
    // frame steps.
    a.w.RunFor(0.5);
    EXPECT_NEAR(music.volume, 0.8f * 0.5f, 0.8f * 0.05f);
    EXPECT_TRUE(music.IsPlaying());

    // With the time scale at 0 a full second of frames adds no game time, so the fade has to wait.
    // Putting the scale back to 1 lets it finish.
    Time::SetTimeScale(0);
    a.w.RunFor(1);
    EXPECT_FALSE(fade.IsCompleted()) << "it advances with game time";
    Time::SetTimeScale(1);
    ASSERT_TRUE(a.w.RunUntil([&] { return fade.IsCompleted(); }, 1));
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(music.volume, 0.8f) << "the next play starts at the old loudness";
}

TEST(AudioManager, OneShotsShareTheEffectsVolume)
{
    AudioWorld a;
    a.s.audio->PlayOnShot(flowtest::Tone("a"), 1);
    // Both clips play on one source, so the later call's 0.2 also applies to the first clip, which
    // asked for 1.
    a.s.audio->PlayOnShot(flowtest::Tone("b"), 0.2f);
    EXPECT_EQ(a.s.audio->SFX->volume, 0.2f);
    EXPECT_TRUE(a.s.audio->SFX->IsPlaying());
}

TEST(AudioManager, ButtonsAndListsPlayThroughTheEffectsSource)
{
    AudioWorld a;
    auto clips = std::make_shared<game::AudioClipsList>();
    clips->PlayRandom();
    EXPECT_FALSE(a.s.audio->SFX->IsPlaying()) << "an empty list plays nothing";
    clips->Data = {flowtest::Tone("only")};
    clips->PlayRandom();
    EXPECT_TRUE(a.s.audio->SFX->IsPlaying());
    // Silences the source so that the next IsPlaying check can be true only because of the button.
    a.s.audio->SFX->Stop();

    auto& go = GameObject::Create("Button");
    auto& button = go.AddComponent<Button>();
    auto& sfx = go.AddComponent<game::PlaySfx>();
    sfx.audioClip = flowtest::Tone("click");
    sfx.volume = 0.4f;
    // Gives the new components their first frame before the click is sent.
    a.w.RunFrames(1);
    button.onClick.Invoke();
    EXPECT_TRUE(a.s.audio->SFX->IsPlaying());
    EXPECT_EQ(a.s.audio->SFX->volume, 0.4f);
}

TEST(SnapshotTransition, MovesTheMixerOverItsTime)
{
    AudioWorld a; // the mixer runs while sources exist
    auto mixer = AudioMixer::Create("Mixer");
    auto music = mixer->CreateGroup("Music");
    auto quiet = mixer->CreateSnapshot("Quiet");
    // The group starts at 0 dB, so a one-second move to -40 should pass about -20 halfway.
    quiet->SetVolume(music, -40);
    auto& change = GameObject::Create("Pause").AddComponent<game::SnapshotTransition>();
    change.snapshot = quiet;
    change.TimeofTransition = 1;
    change.Change();
    a.w.RunFor(0.5);
    EXPECT_NEAR(music->Volume(), -20, 2);
    // Brings the total to 1.1 s, just past the transition time, so the exact target is expected
    // and not a value close to it.
    a.w.RunFor(0.6);
    EXPECT_FLOAT_EQ(music->Volume(), -40);
}
} // namespace
