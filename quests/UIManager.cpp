/*
 * Fades three canvas groups after two focus flags and leads from quest results to panels and from
 * panel buttons to scene changes. Focus sets the flags and the player's control at once, while
 * Update moves the alphas over the following frames. A finished quest takes the focus, starts the
 * flash and shows its panel after a wait. The three scene buttons share BeginSceneChange, which
 * admits one request and waits for the unload before the caller starts its load.
 */
#include "quests/UIManager.h"

#include "core/EventManager.h"
#include "core/Mev_AdsCalling.h"
#include "flow/DataManager.h"
#include "flow/Fading.h"
#include "flow/GameManager.h"
#include "flow/GameplaySceneLoadManager.h"
#include "flow/LoadingManager.h"
#include "player/CameraManager.h"
#include "player/ControllerInputManager.h"
#include "quests/FloatingText.h"
#include "core/Singleton.h"

#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Prefs.h"
#include "platform/runtime/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"

#include <algorithm>

namespace game
{
using namespace platform;

namespace
{
constexpr const char* kGamePlayScene = "GamePlay";
constexpr const char* kStartScreenScene = "StartScreen";
constexpr float kPanelLoadDelay = 5;
constexpr float kPanelFlashDelay = 3;
constexpr double kPanelWaitMs = 3000;

// Moves alpha by at most one step and clamps it at the target, so it neither overshoots nor
// flickers around it. With a frame of 0.02 s the step is 0.1: an alpha of 0.95 on its way to 1
// lands on 1, not 1.05. At the target, the max branch returns the target again.
void FadeGroup(CanvasGroup* group, bool focused)
{
    if (!group) return;
    const float target = focused ? 0.0f : 1.0f;
    const float step = UIManager::kFadeSpeed * Time::DeltaTime();
    group->alpha =
        group->alpha < target ? std::min(target, group->alpha + step) : std::max(target, group->alpha - step);
    // Switches at once, while the alpha still needs several frames.
    group->interactable = !focused;
}
} // namespace

void UIManager::Start()
{
    if (GameObject* panel = questCompletePanel.Get()) panel->SetActive(false);
    SetFlyControls(false);
}

void UIManager::Update()
{
    FadeGroup(controlsCanvasGroup.Get(), _isFocused);
    FadeGroup(questCanvasGroup.Get(), _questUiFocus);
    FadeGroup(hudCanvasGroup.Get(), _isFocused);
}

void UIManager::Focus(bool focus, bool questUiFocus)
{
    _isFocused = focus;
    // Without questUiFocus the task list keeps its last state: after Focus(true, true), a
    // Focus(false, false) brings back the controls but leaves the list faded out.
    if (questUiFocus) _questUiFocus = focus;
    // Without a hero (menus, tests) there is no control to switch.
    if (GameManager* game = GameManager::Instance())
        if (ControllerInputManager* input = game->_controllerInputManager.Get()) input->CanControl = !focus;
}

void UIManager::SetFlyControls(bool fly)
{
    for (const Ref<GameObject>& g : flyControls)
        if (g) g->SetActive(fly);
    for (const Ref<GameObject>& g : groundControls)
        if (g) g->SetActive(!fly);
}

void UIManager::ShowHint()
{
    EventManager::OnHintShowInvoke();
    Mev_AdsCalling::ShowRewarded();
}

void UIManager::OnQuestCompleted()
{
    ShowQuestCompletePanel();
}

void UIManager::OnQuestFailed()
{
    ShowQuestFailedPanel();
}

Task<void> UIManager::ShowQuestCompletePanel()
{
    return ShowPanelAfterFlash(questCompletePanel);
}

Task<void> UIManager::ShowQuestFailedPanel()
{
    return ShowPanelAfterFlash(questFailedPanel);
}

Task<void> UIManager::ShowPanelAfterFlash(Ref<GameObject> panel)
{
    // The HUD can be destroyed during the wait below. The Ref notices that, and the test after the
    // wait keeps an ad and a panel from appearing for a HUD that is gone. The panel comes in by
    // value so that it lives in the coroutine across the wait.
    Ref<UIManager> self(this);
    Focus(true, true);
    // The flash is decoration: without it the panel still follows.
    if (Fading* fading = Fading::Instance())
        fading->WhiteFlash(nullptr, kPanelFlashDelay);
    else
        Log::Error("UIManager: no Fading for the panel flash");
    co_await Delay(kPanelWaitMs);
    if (!self) co_return;
    Mev_AdsCalling::ShowAds();
    if (GameObject* p = panel.Get()) p->SetActive(true);
}

void UIManager::PauseGame(bool pause)
{
    Time::SetTimeScale(pause ? 0.0f : 1.0f);
    if (GameObject* panel = pausePanel.Get()) panel->SetActive(pause);
    // Switched off outright, so the HUD vanishes at once instead of fading with the focus.
    if (CanvasGroup* hud = hudCanvasGroup.Get()) hud->gameObject().SetActive(!pause);
    Focus(pause, true);
    if (pause) Mev_AdsCalling::ShowAds();
}

Task<bool> UIManager::BeginSceneChange()
{
    // Tested and set with no await in between, so a second button press finds the flag set even
    // while the first is still waiting for the unload.
    if (_menuButttonClicked) co_return false;
    _menuButttonClicked = true;
    GameplaySceneLoadManager* scenes = RequireService<GameplaySceneLoadManager>("GameplaySceneLoadManager");
    if (!scenes) co_return false;
    const Task<void> unload = scenes->UnloadScenes();
    co_await unload;
    co_return true;
}

Task<void> UIManager::NextQuest()
{
    const bool claimed = co_await BeginSceneChange();
    if (!claimed) co_return;
    // Comes after the claim, so a double press cannot move the quest on twice. RestartCurrentQuest
    // takes the same path without this step.
    DataManager::NextQuestCheck();
    if (LoadingManager* loading = RequireService<LoadingManager>("LoadingManager"))
        loading->LoadScene(kGamePlayScene, kPanelLoadDelay, nullptr, false, nullptr);
}

Task<void> UIManager::RestartCurrentQuest()
{
    const bool claimed = co_await BeginSceneChange();
    if (!claimed) co_return;
    if (LoadingManager* loading = RequireService<LoadingManager>("LoadingManager"))
        loading->LoadScene(kGamePlayScene, kPanelLoadDelay, nullptr, false, nullptr);
}

Task<void> UIManager::GoToStartScreen()
{
    const bool claimed = co_await BeginSceneChange();
    if (!claimed) co_return;
    if (LoadingManager* loading = RequireService<LoadingManager>("LoadingManager"))
        loading->LoadScene(kStartScreenScene, kPanelLoadDelay, nullptr, true, nullptr);
}

// Runs on the camera-spawned event instead of in Start, because SensitivityChanged needs a camera
// rig to write to.
void UIManager::SetUpSensitivitySlider()
{
    Slider* slider = cameraSensitivitySlider.Get();
    if (!slider)
    {
        Log::Error("UIManager has no cameraSensitivitySlider");
        return;
    }
    slider->onValueChanged.AddListener(this, &UIManager::SensitivityChanged);
    slider->maxValue = kCameraSensitivityMax;
    slider->SetValue(Prefs::GetFloat(kCameraSensitivityKey, kCameraSensitivityDefault));
}

void UIManager::SensitivityChanged(float value)
{
    // The setup gives the slider only its maximum, so the lower bound is enforced here: 0.5
    // becomes 1.5 for both the camera and the stored value.
    value = std::clamp(value, kCameraSensitivityMin, kCameraSensitivityMax);
    if (CameraManager* rig = CameraManager::Instance())
        rig->m_TurnSpeed = value;
    else
        Log::Error("UIManager: no camera rig for the sensitivity");
    // Stored even when no rig was found, so the player's choice is not lost.
    Prefs::SetFloat(kCameraSensitivityKey, value);
}

void UIManager::POP_DamageText(const std::string& text, Transform& location, Color color)
{
    CanvasGroup* controls = controlsCanvasGroup.Get();
    if (!damageText || !controls)
    {
        Log::Error("UIManager has no damageText or controlsCanvasGroup");
        return;
    }
    FloatingText& number = Instantiate(*damageText, &controls->transform());
    if (Camera* camera = Camera::Main())
    {
        Vector3 screen = camera->WorldToScreenPoint(location.Position());
        // Drops the z of the projected point, so the number is placed by x and y alone. Without a
        // main camera it stays where its template puts it.
        screen.z = 0;
        number.transform().SetPosition(screen);
    }
    number.SetTextInfo(text, color);
}
} // namespace game
