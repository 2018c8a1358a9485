/*
 * Raises the static events on behalf of the code that triggers them. Plain events give nothing
 * back, while the scene-load event gathers its handlers' tasks through DelegateHelper into one
 * task to await.
 */
#include "core/EventManager.h"

#include "core/DelegateHelper.h"

namespace game
{
void EventManager::OnGameInitInvoke() { OnGameInit.Invoke(); }
platform::Task<void> EventManager::GameplayScenesLoadInvoke()
{
    // A plain raise would drop the handlers' tasks and leave the caller unable to tell when
    // loading ends.
    return DelegateHelper::WhenAllDelegates(GameplayScenesLoad);
}
void EventManager::SpawnSelectedCharacterInvoke() { SpawnSelectedCharacter.Invoke(); }
void EventManager::OnCharacterSpawnedInovke() { OnCharacterSpawned.Invoke(); }
void EventManager::OnCameraSpawnedInovke() { OnCameraSpawned.Invoke(); }
void EventManager::OnCurrentQuestInitInvoke() { OnCurrentQuestInit.Invoke(); }
void EventManager::OnQuestCompletedInvoke() { OnQuestCompleted.Invoke(); }
void EventManager::OnQuestFailedInvoke() { OnQuestFailed.Invoke(); }
void EventManager::OnHintShowInvoke() { OnHintShow.Invoke(); }
void EventManager::OnFlyModeInvoke(bool value) { OnFlyMode.Invoke(value); }
void EventManager::OnSuperHeroLandingInvoke() { OnSuperHeroLanding.Invoke(); }
} // namespace game
