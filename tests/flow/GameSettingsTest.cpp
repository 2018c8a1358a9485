/*
 * Runs the settings service twice against one preferences directory, to show that a setting takes
 * effect at once and returns after a restart. Each run is a SettingsRun in its own block, so the
 * first World is destroyed before the second reads the directory. Effects are observed on the
 * mixer groups, the render scale, the target frame rate and the input bindings, which the service
 * drives. The order of setup matters, because device values must be in place before the service
 * starts.
 */
#include "support/World.h"

#include "flow/GameSettings.h"
#include "quests/UIManager.h"

#include "platform/audio/AudioMixer.h"
#include "platform/input/Input.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;
using namespace platform::test;
using game::GameSettings;

namespace
{
/// The settings service started in `dir` after the device settings chose 0.8 and 45 fps.
struct SettingsRun
{
    World w;
    Ref<GameSettings> settings;
    // Members initialise in declaration order and the groups are created from the mixer, so it
    // must stay declared above them.
    std::shared_ptr<AudioMixer> mixer = AudioMixer::Create("Test");
    std::shared_ptr<AudioMixerGroup> music = mixer->CreateGroup("Music"), effects = mixer->CreateGroup("Effects");

    explicit SettingsRun(const std::string& dir) : w(World::Settings{0.02f, 1, dir})
    {
        // Set before the scene loads, so the service finds 0.8 and 45 as the device's values to
        // fall back on when an override is cleared.
        QualitySettings::SetRenderScale(0.8f);
        Application::SetTargetFrameRate(45);
        w.LoadScene("Settings", [&] {
            auto& s = GameObject::Create("Settings").AddComponent<GameSettings>();
            s.musicGroup = music;
            s.effectsGroup = effects;
            settings = s;
        });
        w.RunFrames(1);
    }
};
} // namespace

// Every setting applies the moment it is made and is there again after a restart; cleared
// overrides give the device settings back.
TEST(GameSettings, ApplyAtOnceAndComeBackAfterARestart)
{
    const std::string dir = MakeTempDir();
    {
        SettingsRun r(dir);
        GameSettings& s = *r.settings;
        s.SetMusicVolume(0.5f);
        // Linear volume is turned into decibels: 20 * log10(0.5) is about -6.02.
        EXPECT_NEAR(r.music->Volume(), -6.02f, 0.01f);
        // Zero has no finite decibel value, so the check below is on the resulting gain, which
        // must be at most 0.001.
        s.SetEffectsVolume(0);
        EXPECT_LE(r.effects->EffectiveGain(), 1e-3f);
        s.SetRenderScaleOverride(0.5f);
        s.SetFrameRateOverride(30);
        EXPECT_FLOAT_EQ(QualitySettings::RenderScale(), 0.5f);
        EXPECT_EQ(Application::TargetFrameRate(), 30);
        s.SetFrameRateOverride(0);
        EXPECT_EQ(Application::TargetFrameRate(), 45) << "no override: the device's choice";
        s.SetInvertLook(true);
        EXPECT_TRUE(Input::Bindings().Find("Mouse Y")->invert);
        // A value above the permitted range is stored as the maximum, which the second run also
        // expects to read back.
        s.SetCameraSensitivity(20);
        EXPECT_FLOAT_EQ(s.CameraSensitivity(), game::UIManager::kCameraSensitivityMax);

        // Remapping: the click's own frame is skipped, the next key press is taken.
        s.BeginRebind("Jump", false, nullptr);
        Input::Feed(InputEvent::Key(KeyCode::J, true));
        r.w.RunFrames(1);
        EXPECT_FALSE(s.Rebinding());
        EXPECT_EQ(Input::Bindings().Find("Jump")->positive.front(), KeyCode::J);
    }
    {
        // The new run has a fresh mixer and its constructor sets 0.8 and 45 again, so the values
        // below can come only from what was stored in the directory.
        SettingsRun r(dir);
        EXPECT_NEAR(r.music->Volume(), -6.02f, 0.01f);
        EXPECT_LE(r.effects->EffectiveGain(), 1e-3f);
        EXPECT_FLOAT_EQ(QualitySettings::RenderScale(), 0.5f);
        EXPECT_EQ(Application::TargetFrameRate(), 45);
        EXPECT_TRUE(Input::Bindings().Find("Mouse Y")->invert);
        EXPECT_EQ(Input::Bindings().Find("Jump")->positive.front(), KeyCode::J);
        EXPECT_FLOAT_EQ(r.settings->CameraSensitivity(), game::UIManager::kCameraSensitivityMax);

        r.settings->ResetControls();
        EXPECT_FALSE(Input::Bindings().Find("Mouse Y")->invert);
        EXPECT_FALSE(std::filesystem::exists(dir + "/input.json"));
        // Zero removes the override, just as it does for the frame rate, so the scale returns to
        // the 0.8 set in the constructor.
        r.settings->SetRenderScaleOverride(0);
        EXPECT_FLOAT_EQ(QualitySettings::RenderScale(), 0.8f);
    }
    std::filesystem::remove_all(dir);
}
