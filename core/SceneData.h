#pragma once
// A scene referred to by editor data, with its additive load.
#include "platform/runtime/Event.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Task.h"

#include <memory>
#include <string>

namespace game
{
/// A scene as editor data refers to it. Scenes are registered by name, so the name is the path.
struct SceneReference
{
    std::string SceneName;
    const std::string& ScenePath() const { return SceneName; }
};

class SceneData
{
public:
    SceneData() = default;
    explicit SceneData(std::string sceneName) : m_Scene{std::move(sceneName)} {}
    // A load in flight watches this record's lifetime, so records are not copied.
    SceneData(const SceneData&) = delete;
    SceneData& operator=(const SceneData&) = delete;

    // --- Editor values ---
    SceneReference m_Scene;

    // --- State ---
    /// The additive load in progress, or the last one.
    std::shared_ptr<platform::AsyncOperation> m_AsyncOperation;
    /// Raised after each completed load of this scene.
    platform::Event<> OnSceneLoad;

    /// Loads the scene additively and, with `ActiveScene`, makes it the active scene. Fails when
    /// the build has no such scene.
    platform::Task<void> LoadScene(bool ActiveScene);

private:
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};
} // namespace game
