#pragma once
// The game's static event bus. Components subscribe when enabled and unsubscribe when disabled;
// handlers of destroyed components are never called.
#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"

namespace game
{
class EventManager
{
public:
    /// Handler list of the asynchronous event: each handler returns the task of its work.
    using SimpleAsyncDelegate = platform::Delegate<platform::Task<void>()>;

    // --- Events, in declaration order ---
    static inline platform::Event<> OnGameInit;
    static inline SimpleAsyncDelegate GameplayScenesLoad;
    static inline platform::Event<> SpawnSelectedCharacter;
    /// Nothing raises it yet.
    static inline platform::Event<> RewardedCharacterPopUp;
    static inline platform::Event<> OnCharacterSpawned;
    static inline platform::Event<> OnCameraSpawned;
    static inline platform::Event<> OnCurrentQuestInit;
    static inline platform::Event<> OnQuestCompleted;
    static inline platform::Event<> OnQuestFailed;
    static inline platform::Event<> OnHintShow;
    /// True when flight begins, false when it ends.
    static inline platform::Event<bool> OnFlyMode;
    static inline platform::Event<> OnSuperHeroLanding;

    // --- Raising ---
    static void OnGameInitInvoke();
    /// Completes when every subscriber's task has completed; fails with their failures.
    static platform::Task<void> GameplayScenesLoadInvoke();
    static void SpawnSelectedCharacterInvoke();
    static void OnCharacterSpawnedInovke();
    static void OnCameraSpawnedInovke();
    static void OnCurrentQuestInitInvoke();
    static void OnQuestCompletedInvoke();
    static void OnQuestFailedInvoke();
    static void OnHintShowInvoke();
    static void OnFlyModeInvoke(bool value);
    static void OnSuperHeroLandingInvoke();
};
} // namespace game
