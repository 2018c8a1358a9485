#pragma once
// The in-game HUD: fades the controls, task list and HUD with focus, pauses, shows the quest
// panels and turns their buttons into scene changes (the only place the saved quest index moves
// on), swaps the ground and flight controls, runs the camera-sensitivity slider and the hint
// button, and pops floating damage numbers.
#include "core/EventManager.h"
#include "platform/runtime/Subscription.h"
#include "core/FocusSwitch.h"
#include "core/Singleton.h"

#include "platform/runtime/Math.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/Template.h"

#include <memory>
#include <string>
#include <vector>

namespace platform
{
class CanvasGroup;
class GameObject;
class Slider;
class Transform;
} // namespace platform

namespace game
{
class FloatingText;

class UIManager : public Singleton<UIManager>, public FocusSwitch
{
public:
    using Singleton<UIManager>::Instance;

    // --- Editor values ---
    platform::Ref<platform::CanvasGroup> controlsCanvasGroup;
    /// The task list's group.
    platform::Ref<platform::CanvasGroup> questCanvasGroup;
    platform::Ref<platform::CanvasGroup> hudCanvasGroup;
    platform::Ref<platform::GameObject> pausePanel;
    platform::Ref<platform::GameObject> questCompletePanel;
    platform::Ref<platform::GameObject> questFailedPanel;
    platform::Ref<platform::Slider> cameraSensitivitySlider;
    std::vector<platform::Ref<platform::GameObject>> groundControls;
    std::vector<platform::Ref<platform::GameObject>> flyControls;
    /// Template of a floating damage number.
    std::shared_ptr<const platform::Template<FloatingText>> damageText;

    // --- Run-time state ---
    /// Focus taken: controls and HUD fade out and the player's control is off.
    bool _isFocused = false;
    /// The task list fades out.
    bool _questUiFocus = false;
    /// A panel asked for a scene change; later requests are ignored until the scene is replaced.
    bool _menuButttonClicked = false;

    // --- Stored setting ---
    static constexpr const char* kCameraSensitivityKey = "CameraSensitivity";
    static constexpr float kCameraSensitivityDefault = 6.5f;
    static constexpr float kCameraSensitivityMin = 1.5f;
    static constexpr float kCameraSensitivityMax = 10.0f;
    /// Largest alpha change per second of a fading group (a full fade takes 0.2 s).
    static constexpr float kFadeSpeed = 5.0f;

    // --- Operations ---
    /// Takes (true) or gives back (false) the player's focus; `questUiFocus` makes the task list
    /// follow.
    void Focus(bool focus, bool questUiFocus) override;
    void SetFlyControls(bool fly);
    /// Shows the running task's marker, then asks for a rewarded ad (the marker shows either way).
    void ShowHint();
    platform::Task<void> ShowQuestCompletePanel();
    platform::Task<void> ShowQuestFailedPanel();
    void PauseGame(bool pause);
    // Panel buttons.
    platform::Task<void> GoToStartScreen();
    platform::Task<void> RestartCurrentQuest();
    platform::Task<void> NextQuest();
    /// A floating number at `location`'s screen point.
    void POP_DamageText(const std::string& text, platform::Transform& location, platform::Color color);

    void Start() override;
    void Update() override;

private:
    platform::Subscription m_questCompleted{this, EventManager::OnQuestCompleted, &UIManager::OnQuestCompleted};
    platform::Subscription m_questFailed{this, EventManager::OnQuestFailed, &UIManager::OnQuestFailed};
    platform::Subscription m_cameraSpawned{this, EventManager::OnCameraSpawned, &UIManager::SetUpSensitivitySlider};
    platform::Subscription m_flyMode{this, EventManager::OnFlyMode, &UIManager::SetFlyControls};
    platform::Task<void> ShowPanelAfterFlash(platform::Ref<platform::GameObject> panel);
    /// Claims the one scene change of this HUD, then shows the loading panel behind the extra
    /// environment load; false when a panel button already claimed it.
    platform::Task<bool> BeginSceneChange();
    void SetUpSensitivitySlider();
    void SensitivityChanged(float value);
    void OnQuestCompleted();
    void OnQuestFailed();
};
} // namespace game
