/*
 * Each load is awaited before the next begins, so the user interface is in place before the
 * environment arrives. Both routines pick the environment through CurrentEnvironment, which throws
 * instead of returning null.
 */
#include "flow/GameplaySceneLoadManager.h"

#include "core/EventManager.h"
#include "flow/DataManager.h"
#include "flow/LoadingManager.h"

#include <stdexcept>

namespace game
{
std::shared_ptr<SceneDataList>
GameplaySceneLoadManager::CurrentEnvironment(const std::shared_ptr<SceneRefferenceList>& list)
{
    auto entry = list ? list->Item_Get(DataManager::CurrentSceneIndex()) : nullptr;
    if (!entry) throw std::runtime_error("GameplaySceneLoadManager: no environment scenes");
    return entry;
}

platform::Task<void> GameplaySceneLoadManager::LoadScenes()
{
    // Copied before the first wait: the manager may go away with its scene meanwhile.
    const platform::Ref<GameplaySceneLoadManager> self(this);
    // This copy keeps the list alive by itself, so the code after the wait needs no member.
    const auto envScenes = m_EnvScenes;
    co_await m_UIScene.LoadScene(false);
    // A manager destroyed during the wait ends the routine here, and no environment is loaded.
    if (!self) co_return;
    const auto environment = CurrentEnvironment(envScenes);
    co_await environment->m_Scene.LoadScene(true);
}

platform::Task<void> GameplaySceneLoadManager::UnloadScenes()
{
    if (LoadingManager* loading = LoadingManager::Instance()) loading->SetLoadingPanel(true);
    const auto environment = CurrentEnvironment(m_EnvScenes);
    co_await environment->m_Scene.LoadScene(true);
}
} // namespace game
