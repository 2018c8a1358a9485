#pragma once
// The player's own settings: camera sensitivity, inverted look, music and effects loudness,
// render scale and frame-rate overrides, and remapped controls. Each applies at once and is kept:
// loudness and overrides in the progress store, controls in the input settings file.
#include "core/Singleton.h"

#include "platform/input/InputBindings.h"

#include <functional>
#include <memory>
#include <string>

namespace platform
{
class AudioMixerGroup;
}

namespace game
{
class GameSettings : public Singleton<GameSettings>
{
public:
    // --- Stored keys of our own ---
    static constexpr const char* kMusicVolumeKey = "MusicVolume";
    static constexpr const char* kEffectsVolumeKey = "EffectsVolume";
    /// Absent: the device settings stand as computed at start-up.
    static constexpr const char* kRenderScaleKey = "RenderScaleOverride";
    static constexpr const char* kFrameRateKey = "FrameRateOverride";

    // --- Editor values ---
    /// Music plays through this group, every other sound through the effects group.
    std::shared_ptr<platform::AudioMixerGroup> musicGroup;
    std::shared_ptr<platform::AudioMixerGroup> effectsGroup;

    // --- Camera ---
    float CameraSensitivity() const;
    /// In play, through the HUD slider (its handler clamps, sets the rig and stores); elsewhere
    /// stored under the same key with the same limits.
    void SetCameraSensitivity(float value);
    bool InvertLook() const;
    void SetInvertLook(bool invert);

    // --- Sound --- [Limit: 0-1]
    float MusicVolume() const;
    void SetMusicVolume(float volume);
    float EffectsVolume() const;
    void SetEffectsVolume(float volume);

    // --- Picture: 0 means no override ---
    float RenderScaleOverride() const;
    void SetRenderScaleOverride(float scale);
    int FrameRateOverride() const;
    void SetFrameRateOverride(int fps);

    // --- Controls ---
    /// The next key, mouse button or gamepad button pressed becomes the one of binding `name`
    /// (its first key or first gamepad button; an axis direction with `negative`); `done` runs
    /// after. Escape cancels.
    void BeginRebind(const std::string& name, bool negative, std::function<void()> done);
    bool Rebinding() const { return !m_rebindName.empty(); }
    /// Back to the game's default controls; the settings file goes.
    void ResetControls();

    void Start() override;
    void Update() override;

private:
    void ApplyVolumes() const;
    void ApplyPicture() const;
    void SaveControls(const platform::InputBindings& bindings);

    float m_autoRenderScale = 1;
    int m_autoFrameRate = 60;
    std::string m_rebindName;
    /// The press that started the rebind (a click) is not the new input.
    unsigned long long m_rebindFrame = 0;
    bool m_rebindNegative = false;
    std::function<void()> m_rebindDone;
};
} // namespace game
