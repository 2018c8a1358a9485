#pragma once
// The gameplay scene's additive loads: its user-interface scene and the saved environment scene.
#include "core/EventManager.h"
#include "platform/runtime/Subscription.h"
#include "core/SceneRefferenceList.h"
#include "core/Singleton.h"
#include "core/SceneData.h"
#include "platform/runtime/Task.h"

#include <memory>

namespace game
{
class GameplaySceneLoadManager : public Singleton<GameplaySceneLoadManager>
{
public:
    // --- Editor values ---
    SceneData m_UIScene;
    /// One entry per level; the saved scene index picks one, wrapping around the list.
    std::shared_ptr<SceneRefferenceList> m_EnvScenes;

    /// Answers GameplayScenesLoad while enabled.

    /// Loads the user-interface scene, then the environment scene, which becomes the active scene.
    platform::Task<void> LoadScenes();
    /// Shows the loading panel and loads the current environment scene once more as the active
    /// scene, before the single-mode load that replaces everything.
    platform::Task<void> UnloadScenes();

private:
    platform::Subscription m_scenesLoad{this, EventManager::GameplayScenesLoad, &GameplaySceneLoadManager::LoadScenes};
    /// The current environment entry; fails when the list is missing or empty.
    static std::shared_ptr<SceneDataList>
    CurrentEnvironment(const std::shared_ptr<SceneRefferenceList>& list);
};
} // namespace game
