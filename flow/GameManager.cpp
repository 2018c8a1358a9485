#include "flow/GameManager.h"

#include "core/EventManager.h"
#include "core/MevMethods.h"
#include "core/Mev_Log.h"
#include "flow/AudioManager.h"
#include "flow/Fading.h"
#include "flow/LoadingManager.h"
#include "player/CameraManager.h"
#include "player/ControllerInputManager.h"

#include "platform/runtime/Template.h"
#include "platform/runtime/Transform.h"

namespace game
{
using namespace platform;

namespace
{
// Lets the freshly loaded scene settle before the city and UI load. [Units: ms]
constexpr double kSettleDelay = 3000;
// Whole seconds the flash holds white. [Units: s]
constexpr float kFlashHold = 3;
// SetPlayerPosition snaps within one call with these.
constexpr float kMoveTolerance = 0.1f;
constexpr float kMoveSpeed = 500;

void SetLoadingPanel(bool value)
{
    if (LoadingManager* loading = LoadingManager::Instance()) loading->SetLoadingPanel(value);
}
} // namespace

void GameManager::OnEnable()
{
    if (player) player->OnValueChanged.Add(this, &GameManager::PlayerRefference);
}

void GameManager::OnDisable()
{
    if (player) player->OnValueChanged.Remove(this, &GameManager::PlayerRefference);
}

void GameManager::Start() { StartUp(); }

void GameManager::PlayerRefference(Transform* t)
{
    if (!t) return;
    _controllerInputManager = t->GetComponent<ControllerInputManager>();
}

void GameManager::SetControlsState(bool state)
{
    if (ControllerInputManager* input = _controllerInputManager.Get()) input->CanControl = state;
}

void GameManager::SetPlayerPosition(Transform& target)
{
    const Ref<Transform> goal(target);
    if (player) MevMethods::MoveToTarget(player->Value(), goal, kMoveTolerance, kMoveSpeed);
    if (CameraManager* camera = CameraManager::Instance(); camera && camera->CameraLookAtPoint)
        MevMethods::MoveToTarget(camera->CameraLookAtPoint->Value(), goal, kMoveTolerance, kMoveSpeed);
}

Task<void> GameManager::StartUp()
{
    const Ref<GameManager> self(this);
    SetLoadingPanel(true);
    Resources::UnloadUnusedAssets();
    CollectGarbage();
    co_await Delay(kSettleDelay);
    if (!self) co_return;

    // A failed load ends the sequence here: no hero, no camera, the loading panel stays up.
    co_await EventManager::GameplayScenesLoadInvoke();
    if (!self) co_return;
    Mev_Log::LogEvent(this, Mev_Log::Arrow("All Scene") + Mev_Log::ColorGreen("Loaded"));

    // The hero publishes itself into `player` while being created.
    EventManager::SpawnSelectedCharacterInvoke();
    Mev_Log::LogEvent(this, Mev_Log::Arrow("Player") + Mev_Log::ColorGreen("Spawned"));
    if (!self) co_return;
    PlayerRefference(player ? player->Value() : nullptr);

    if (m_CameraSystem) Instantiate(*m_CameraSystem);
    EventManager::OnCameraSpawnedInovke();
    Mev_Log::LogEvent(this, Mev_Log::Arrow("Camera") + Mev_Log::ColorGreen("Spawned"));
    EventManager::OnGameInitInvoke();

    if (Fading* fading = Fading::Instance()) fading->WhiteFlash([] { SetLoadingPanel(false); }, kFlashHold);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBG();
    EventManager::OnCurrentQuestInitInvoke();
    if (self && OnGameInitEvent.ListenerCount() > 0) OnGameInitEvent.Invoke();
}
} // namespace game
