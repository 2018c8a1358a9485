/*
 * Stores the player's choices for camera, sound, picture and controls, and applies them to the
 * running game. Sound and picture setters write a preference, then call an apply method that reads
 * it back through the clamping getter. Control changes edit a copy of the bindings and go through
 * SaveControls. Rebinding spans frames: BeginRebind records the request and Update finishes it on
 * the first input of a later frame.
 */
#include "flow/GameSettings.h"

#include "quests/UIManager.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Prefs.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace game
{
using namespace platform;

namespace
{
constexpr float kSilentDb = -80;

// Full volume gives 0 dB and 0.5 about -6 dB. At 0.0001 the formula itself reaches -80, so the
// cut-off to kSilentDb causes no jump, and log10 never sees 0.
float ToDb(float volume) { return volume <= 0.0001f ? kSilentDb : 20 * std::log10(volume); }

// Keys, buttons and gamepad buttons pressed this frame, in code order.
std::optional<KeyCode> KeyPressed()
{
    for (int k = static_cast<int>(KeyCode::None) + 1; k < static_cast<int>(KeyCode::Count); ++k)
        if (Input::GetKeyDown(static_cast<KeyCode>(k))) return static_cast<KeyCode>(k);
    return std::nullopt;
}

std::optional<GamepadButton> PadPressed()
{
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        if (Input::GetGamepadButtonDown(static_cast<GamepadButton>(b))) return static_cast<GamepadButton>(b);
    return std::nullopt;
}
} // namespace

void GameSettings::Start()
{
    // What the device settings chose; an override cleared later goes back to these.
    m_autoRenderScale = QualitySettings::RenderScale();
    // Both values must be read before ApplyPicture runs, since it can replace them with the
    // player's overrides.
    m_autoFrameRate = Application::TargetFrameRate();
    Audio::SetDefaultGroup(effectsGroup);
    ApplyVolumes();
    ApplyPicture();
}

// --- Camera ---

float GameSettings::CameraSensitivity() const
{
    return Prefs::GetFloat(UIManager::kCameraSensitivityKey, UIManager::kCameraSensitivityDefault);
}

void GameSettings::SetCameraSensitivity(float value)
{
    // With a HUD slider present the value goes to the slider and this method writes no preference
    // itself.
    if (UIManager* hud = UIManager::Instance())
        if (Slider* slider = hud->cameraSensitivitySlider.Get())
        {
            slider->SetValue(value);
            return;
        }
    Prefs::SetFloat(UIManager::kCameraSensitivityKey,
                    std::clamp(value, UIManager::kCameraSensitivityMin, UIManager::kCameraSensitivityMax));
}

bool GameSettings::InvertLook() const
{
    const InputBinding* look = Input::Bindings().Find("Mouse Y");
    return look && look->invert;
}

void GameSettings::SetInvertLook(bool invert)
{
    InputBindings bindings = Input::Bindings();
    const InputBinding* look = bindings.Find("Mouse Y");
    // An unknown binding or an unchanged setting returns here, which spares a file write.
    if (!look || look->invert == invert) return;
    InputBinding changed = *look;
    changed.invert = invert;
    bindings.Set(changed);
    SaveControls(bindings);
}

// --- Sound ---

float GameSettings::MusicVolume() const { return std::clamp(Prefs::GetFloat(kMusicVolumeKey, 1), 0.0f, 1.0f); }

void GameSettings::SetMusicVolume(float volume)
{
    Prefs::SetFloat(kMusicVolumeKey, std::clamp(volume, 0.0f, 1.0f));
    ApplyVolumes();
}

float GameSettings::EffectsVolume() const
{
    return std::clamp(Prefs::GetFloat(kEffectsVolumeKey, 1), 0.0f, 1.0f);
}

void GameSettings::SetEffectsVolume(float volume)
{
    Prefs::SetFloat(kEffectsVolumeKey, std::clamp(volume, 0.0f, 1.0f));
    ApplyVolumes();
}

void GameSettings::ApplyVolumes() const
{
    // Gains on the groups, so every source keeps the volume the game gives it.
    if (musicGroup) musicGroup->SetVolume(ToDb(MusicVolume()));
    if (effectsGroup) effectsGroup->SetVolume(ToDb(EffectsVolume()));
}

// --- Picture ---

float GameSettings::RenderScaleOverride() const
{
    // 0 means no override. It can't be confused with a stored scale, because stored values are
    // clamped to at least 0.25.
    return Prefs::HasKey(kRenderScaleKey) ? std::clamp(Prefs::GetFloat(kRenderScaleKey, 1), 0.25f, 1.0f) : 0.0f;
}

void GameSettings::SetRenderScaleOverride(float scale)
{
    // Zero or less removes the override; a small positive value such as 0.1 is stored as 0.25.
    if (scale <= 0)
        Prefs::DeleteKey(kRenderScaleKey);
    else
        Prefs::SetFloat(kRenderScaleKey, std::clamp(scale, 0.25f, 1.0f));
    ApplyPicture();
}

int GameSettings::FrameRateOverride() const
{
    // The clamp on reading also covers stored values outside the range: 10 reads as 15, and 0 is
    // left to mean no override.
    return Prefs::HasKey(kFrameRateKey) ? std::clamp(Prefs::GetInt(kFrameRateKey, 60), 15, 240) : 0;
}

void GameSettings::SetFrameRateOverride(int fps)
{
    if (fps <= 0)
        Prefs::DeleteKey(kFrameRateKey);
    else
        Prefs::SetInt(kFrameRateKey, std::clamp(fps, 15, 240));
    ApplyPicture();
}

void GameSettings::ApplyPicture() const
{
    const float scale = RenderScaleOverride();
    // Falls back to the value captured in Start, so clearing an override takes effect at once.
    QualitySettings::SetRenderScale(scale > 0 ? scale : m_autoRenderScale);
    const int fps = FrameRateOverride();
    Application::SetTargetFrameRate(fps > 0 ? fps : m_autoFrameRate);
}

// --- Controls ---

void GameSettings::BeginRebind(const std::string& name, bool negative, std::function<void()> done)
{
    if (!Input::Bindings().Find(name)) return;
    m_rebindName = name;
    // Update ignores this frame, so the press that started the rebind isn't taken as the new
    // input.
    m_rebindFrame = Time::FrameCount();
    m_rebindNegative = negative;
    m_rebindDone = std::move(done);
}

void GameSettings::Update()
{
    if (m_rebindName.empty() || Time::FrameCount() == m_rebindFrame) return;
    const std::optional<KeyCode> key = KeyPressed();
    // A key wins when a key and a gamepad button go down in the same frame.
    const std::optional<GamepadButton> pad = key ? std::nullopt : PadPressed();
    if (!key && !pad) return;

    InputBindings bindings = Input::Bindings();
    // Escape skips the change but still ends the rebind and calls the callback. For a gamepad
    // press `key` is empty, which compares unequal to Escape and passes.
    if (const InputBinding* found = bindings.Find(m_rebindName); found && key != KeyCode::Escape)
    {
        InputBinding b = *found;
        // The new input takes the first place; the others stay, so arrows keep working beside WASD.
        auto replaceFirst = [](auto& list, auto code) {
            // Erasing first prevents duplicates. With W and Up bound, pressing Z gives Z and Up;
            // pressing Up leaves W alone in the list, then overwrites it, giving just Up.
            std::erase(list, code);
            if (list.empty())
                list.push_back(code);
            else
                list.front() = code;
        };
        if (key)
            replaceFirst(m_rebindNegative ? b.negative : b.positive, *key);
        else
            replaceFirst(m_rebindNegative ? b.gamepadNegative : b.gamepadPositive, *pad);
        bindings.Set(b);
        SaveControls(bindings);
    }
    m_rebindName.clear();
    // The name is cleared and the callback moved to a local before the call, so the callback can
    // start another rebind without its new request being wiped.
    if (auto done = std::move(m_rebindDone)) done();
}

void GameSettings::ResetControls()
{
    Input::SetBindings(InputBindings::Defaults());
    std::error_code ec;
    // The error_code overload reports a failed removal through `ec` instead of throwing; a file
    // that doesn't exist is no error.
    std::filesystem::remove(InputSystem::SettingsPath(), ec);
}

void GameSettings::SaveControls(const InputBindings& bindings)
{
    // The bindings take effect in the running game first, then go to the file that ResetControls
    // deletes.
    Input::SetBindings(bindings);
    bindings.SaveFile(InputSystem::SettingsPath(), InputBindings::Defaults());
}
} // namespace game
