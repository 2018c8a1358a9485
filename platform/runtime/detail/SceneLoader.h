#pragma once
// Scene records, registrations and loading: which scenes are loaded, which one is active, and the
// roots each owns.
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{
/// Internal record of a scene.
struct SceneData
{
    uint32_t handle = 0;
    std::string name;
    int buildIndex = -1;
    bool loaded = true;
    std::vector<std::unique_ptr<GameObject>> roots;
};
} // namespace platform

namespace platform::detail
{
struct Clock;
class Lifecycle;

class SceneLoader
{
public:
    struct Registration
    {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };

    /// `onBuilt` runs when a scene's objects are built, before they wake.
    SceneLoader(Lifecycle& lifecycle, const Clock& clock, std::function<void(Scene)> onBuilt);

    // --- Registrations ---
    void Register(std::string name, int buildIndex, SceneBuilder builder);
    const Registration* FindRegistration(std::string_view name) const;
    std::string NameOfBuildIndex(int buildIndex) const;
    int RegistrationCount() const { return static_cast<int>(m_registrations.size()); }

    // --- Loaded scenes ---
    SceneData* Find(uint32_t handle) const;
    SceneData* Active() const { return m_active; }
    SceneData* KeepAlive() const { return m_keepAlive; }
    void SetActive(SceneData* s);
    /// Loaded scenes in search order: keep-alive first, then load order.
    std::vector<SceneData*> SearchOrder() const;

    // --- Loading ---
    std::shared_ptr<AsyncOperation> QueueLoad(const Registration& reg, LoadSceneMode mode);
    /// Finishes the loads requested before this frame.
    void FinishLoads(unsigned long long frame);
    Scene LoadNow(const Registration& reg, LoadSceneMode mode);

    // --- Roots ---
    /// The scene new objects join: the one being built, else the active one, else the first scene's
    /// stand-in until one loads.
    SceneData* CreationScene();
    void AddRoot(std::unique_ptr<GameObject> g, SceneData* scene);
    std::unique_ptr<GameObject> DetachRoot(GameObject& g);
    void MoveToKeepAlive(GameObject& g);
    /// Destroys every object, keep-alive scene first (shutdown).
    void DestroyAll();

    Event<Scene, Scene> activeSceneChanged;
    Event<Scene, LoadSceneMode> sceneLoaded;

private:
    struct PendingLoad
    {
        Registration reg;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        unsigned long long requestFrame;
    };
    SceneData* NewScene(std::string name, int buildIndex);

    Lifecycle& m_lifecycle;
    const Clock& m_clock;
    std::function<void(Scene)> m_onBuilt;
    std::vector<Registration> m_registrations;
    std::vector<std::unique_ptr<SceneData>> m_scenes;
    SceneData* m_active = nullptr;
    SceneData* m_keepAlive = nullptr;
    SceneData* m_preScene = nullptr;
    SceneData* m_building = nullptr;
    uint32_t m_nextHandle = 1;
    std::vector<PendingLoad> m_pendingLoads;
};
} // namespace platform::detail
