#pragma once
// Scenes: registered builders with a build index, loaded single or additively, one active.
#include "platform/runtime/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{
class GameObject;
struct SceneData;
namespace detail
{
class SceneLoader;
} // namespace detail

/// Value handle to a loaded (or once loaded) scene. An unloaded scene's name reads empty.
class Scene
{
public:
    Scene() = default;
    explicit Scene(uint32_t handle) : m_handle(handle) {}
    std::string Name() const;
    int BuildIndex() const;
    bool IsLoaded() const;
    bool IsValid() const { return m_handle != 0; }
    uint32_t Handle() const { return m_handle; }
    std::vector<GameObject*> GetRootGameObjects() const;
    bool operator==(const Scene&) const = default;

private:
    uint32_t m_handle = 0;
};

enum class LoadSceneMode
{
    Single,
    Additive
};

/// Progress of an asynchronous scene load; done at the end of a frame after the request's frame.
class AsyncOperation
{
public:
    bool IsDone() const { return m_done; }
    float Progress() const { return m_done ? 1.0f : 0.0f; }
    Scene GetScene() const { return m_scene; }
    /// Called once when the load has finished.
    Event<> Completed;

private:
    friend class detail::SceneLoader;
    bool m_done = false;
    Scene m_scene;
};

/// Builds a scene's objects; called with the new scene already the target of GameObject::Create.
using SceneBuilder = std::function<void()>;

namespace SceneManager
{
/// Registers a scene by name. Build index 0 is the splash scene that boots first.
void Register(std::string name, int buildIndex, SceneBuilder builder);
bool IsRegistered(std::string_view name);
/// Name of the scene registered with this build index; empty when none.
std::string NameOfBuildIndex(int buildIndex);
/// Scenes registered so far.
int SceneCountInBuildSettings();
/// Queues a load; nullptr for an unknown scene.
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
/// Loads at once (boot and tests); the scene is built, woken and, in single mode, made active.
Scene LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
Scene GetActiveScene();
bool SetActiveScene(Scene scene);
/// First loaded copy with this name; invalid when none.
Scene GetSceneByName(std::string_view name);
/// Loaded scenes in load order, the keep-alive scene first when it exists.
std::vector<Scene> LoadedScenes();
int SceneCount();
/// Fired with (previous, next) whenever the active scene changes.
Event<Scene, Scene>& ActiveSceneChanged();
/// Fired after a scene has been built and woken.
Event<Scene, LoadSceneMode>& SceneLoaded();
} // namespace SceneManager
} // namespace platform
