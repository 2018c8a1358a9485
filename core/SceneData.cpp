#include "core/SceneData.h"

#include "core/Mev_Log.h"

#include <stdexcept>

namespace game
{
platform::Task<void> SceneData::LoadScene(bool ActiveScene)
{
    // Copied before the first wait: the record may go away with its owner while the scene loads.
    const std::weak_ptr<char> alive = m_alive;
    const std::string name = m_Scene.SceneName;
    const auto operation =
        platform::SceneManager::LoadSceneAsync(m_Scene.ScenePath(), platform::LoadSceneMode::Additive);
    m_AsyncOperation = operation;
    if (!operation) throw std::runtime_error("The build has no scene named '" + name + "'");
    while (!operation->IsDone())
        co_await platform::Yield();

    if (ActiveScene) platform::SceneManager::SetActiveScene(platform::SceneManager::GetSceneByName(name));
    if (!alive.expired()) OnSceneLoad.Invoke();
    Mev_Log::LogEvent(Mev_Log::Arrow(name) + Mev_Log::Arrow(" Scene") + Mev_Log::ColorGreen("Loaded"));
}
} // namespace game
