#pragma once
// The player loop and the object-level operations of the engine.
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace platform
{
/// An engine module's hooks into the frame. Systems run in ascending Order() within each phase.
class EngineSystem
{
public:
    virtual ~EngineSystem() = default;
    virtual int Order() const { return 0; }
    /// Step 1: OS events and the frame's input state.
    virtual void OnInput() {}
    /// Step 3, per physics step, after FixedUpdate: physics-mode animators.
    virtual void OnFixedAnimate(float /*dt*/) {}
    /// Step 3: the simulation step.
    virtual void OnSimulate(float /*dt*/) {}
    /// Step 3, after the simulation: trigger enter and exit callbacks.
    virtual void OnAfterSimulate() {}
    /// Step 4: UI pointer events.
    virtual void OnUIEvents() {}
    /// Step 7: frame-mode animators.
    virtual void OnFrameAnimate(float /*dt*/) {}
    /// Step 9: tweens, camera brain, audio, HUD.
    virtual void OnPostLateUpdate() {}
    /// Step 9: drawing (not called headless).
    virtual void OnRender() {}
    /// Step 10, after deferred destruction and scene loads.
    virtual void OnEndFrame() {}
    /// A scene's objects are built but not woken yet (navmesh baking).
    virtual void OnSceneBuilt(Scene) {}
    /// The engine is shutting down; objects are still alive.
    virtual void OnShutdown() {}
};

struct EngineConfig
{
    bool headless = true;
    /// > 0: every frame lasts this long and real time is virtual.
    float fixedFrameTime = 0;
    uint64_t seed = 1;
    std::string dataDir;
    bool dev = false;
    /// Prints the store's commits on stdout (Prefs::SetJournal).
    bool saveJournal = false;
};

class Engine
{
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine. Precondition: one exists.
    static Engine& Get();
    static bool Exists();

    const EngineConfig& Config() const { return m_config; }
    bool Deterministic() const { return m_config.fixedFrameTime > 0; }

    // --- Start-up ---
    /// Hooks that run once before the first scene loads.
    void AddStartupHook(std::function<void()> hook);
    /// Runs the start-up hooks and loads the first scene (by name; empty: build index 0).
    void Boot(const std::string& firstScene = {});

    // --- Running ---
    /// One whole frame of the player loop.
    void Frame();
    bool QuitRequested() const { return m_quitRequested; }
    void RequestQuit() { m_quitRequested = true; }
    /// While held (a system activity such as a full-screen ad covers the game), frames only read
    /// input, deliver UI events, run the systems' post-update and render steps and end: game time,
    /// unscaled frame time (so audio and tweens), physics, updates, routines and tasks stand still,
    /// while real time runs on. The time scale is not touched.
    void SetHeld(bool held) { m_held = held; }
    bool Held() const { return m_held; }
    /// Destroys every object (OnDisable, OnDestroy), frees routines and tasks, closes the store.
    void Shutdown();

    // --- Systems ---
    template <class S>
    S* FindSystem() const
    {
        for (const auto& s : m_systems)
            if (auto* p = dynamic_cast<S*>(s.get())) return p;
        return nullptr;
    }
    /// The system of type S, created on first use.
    template <class S>
    S& System()
    {
        if (S* s = FindSystem<S>()) return *s;
        auto owned = std::make_unique<S>();
        S& ref = *owned;
        AddSystem(std::move(owned));
        return ref;
    }
    void AddSystem(std::unique_ptr<EngineSystem> system);

    // --- Main-thread queue (worker threads hand results back here) ---
    void PostToMainThread(std::function<void()> fn);

    // --- Internal scheduling, used by the runtime's own types ---
    void ScheduleDelay(std::coroutine_handle<> h, double realDue);
    void ScheduleYield(std::coroutine_handle<> h);
    void RegisterRoutine(const std::shared_ptr<detail::RoutineState>& s);
    void OnComponentAttached(Component& c);
    void OnComponentEnabledChanged(Component& c);
    void OnActiveChanged(GameObject& g, bool wasActiveInHierarchy);
    void DestroyDeferred(Object& o, float delay);
    void DestroyNow(Object& o);
    void MoveToKeepAlive(GameObject& g);
    void BeginBuild();
    void EndBuild();
    void OnObjectCreated(GameObject& g);
    bool Building() const { return m_buildDepth > 0; }
    SceneData* CreationScene();
    void AddRoot(std::unique_ptr<GameObject> g, SceneData* scene);
    std::unique_ptr<GameObject> DetachRoot(GameObject& g);
    /// Wakes `root`'s tree: Awake and OnEnable on every active component, hierarchy order.
    void WakeTree(GameObject& root);

    // --- Time (read through platform::Time) ---
    struct TimeState
    {
        double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, fixedDeltaTime = 0.02f;
        float maximumDeltaTime = 0.333f;
        double accumulator = 0;
        unsigned long long frameCount = 0;
        bool inFixedStep = false;
    };
    TimeState& TimeData() { return m_time; }

    // --- Scenes (read through platform::SceneManager) ---
    struct SceneRegistration
    {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    std::vector<SceneRegistration>& Registrations() { return m_registrations; }
    std::vector<std::unique_ptr<SceneData>>& Scenes() { return m_scenes; }
    SceneData* FindScene(uint32_t handle) const;
    SceneData* ActiveScene() const { return m_activeScene; }
    SceneData* KeepAliveScene() const { return m_keepAlive; }
    void SetActive(SceneData* s);
    std::shared_ptr<AsyncOperation> QueueLoad(const SceneRegistration& reg, LoadSceneMode mode);
    Scene LoadNow(const SceneRegistration& reg, LoadSceneMode mode);
    Event<Scene, Scene> activeSceneChanged;
    Event<Scene, LoadSceneMode> sceneLoaded;

    /// Loaded scenes in search order: keep-alive first, then load order.
    std::vector<SceneData*> SearchOrder() const;

private:
    void HeldFrame();
    void RunPendingStarts();
    void ForEachBehaviour(int list, void (Component::*fn)());
    void CompactBehaviours();
    void ResumeRoutines();
    void ResumeTasks();
    void FlushDestroyQueue();
    void FinishLoads();
    void Enable(Component& c);
    void Disable(Component& c);
    void ActivateTree(GameObject& g);
    void DeactivateTree(GameObject& g);
    void StopRoutinesOf(GameObject& g);
    void DestroyObjectTree(GameObject& g);
    void DestroyComponent(Component& c);
    double WallSeconds() const;
    template <class F>
    void ForEachSystem(F&& fn)
    {
        // Holds the order it started with, so a system added meanwhile cannot free it.
        const auto order = m_systemOrder;
        if (order)
            for (EngineSystem* s : *order) fn(*s);
    }

    EngineConfig m_config;
    std::vector<std::function<void()>> m_startupHooks;
    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    std::shared_ptr<const std::vector<EngineSystem*>> m_systemOrder;
    bool m_quitRequested = false;
    bool m_held = false;
    bool m_shutDown = false;
    TimeState m_time;
    double m_lastWall = -1;

    // Objects and lifecycle
    // Active components per callback: FixedUpdate, Update, LateUpdate.
    std::vector<Component*> m_behaviours[3];
    size_t m_behaviourHoles[3] = {0, 0, 0};
    int m_iterating = 0;
    std::vector<Ref<Component>> m_pendingStarts;
    int m_buildDepth = 0;
    std::vector<Ref<GameObject>> m_built;
    struct PendingDestroy
    {
        Ref<Object> object;
        double dueTime;
    };
    std::vector<PendingDestroy> m_destroyQueue;

    // Routines and tasks
    std::vector<std::shared_ptr<detail::RoutineState>> m_routines;
    struct DelayEntry
    {
        double due;
        uint64_t seq;
        std::coroutine_handle<> handle;
    };
    std::vector<DelayEntry> m_delays;
    std::vector<std::pair<unsigned long long, std::coroutine_handle<>>> m_yields;
    uint64_t m_delaySeq = 0;
    std::mutex m_postMutex;
    std::vector<std::function<void()>> m_posted;

    // Scenes
    std::vector<SceneRegistration> m_registrations;
    std::vector<std::unique_ptr<SceneData>> m_scenes;
    SceneData* m_activeScene = nullptr;
    SceneData* m_keepAlive = nullptr;
    SceneData* m_preScene = nullptr;
    SceneData* m_buildingScene = nullptr;
    uint32_t m_nextSceneHandle = 1;
    struct PendingLoad
    {
        SceneRegistration reg;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        unsigned long long requestFrame;
    };
    std::vector<PendingLoad> m_pendingLoads;
};

/// Internal record of a scene.
struct SceneData
{
    uint32_t handle = 0;
    std::string name;
    int buildIndex = -1;
    bool loaded = true;
    std::vector<std::unique_ptr<GameObject>> roots;
};

// --- Object-level operations ---
/// Destroys an object or component at the end of the frame, after `delay` seconds of game time.
void Destroy(Object* o, float delay = 0);
inline void Destroy(Object& o, float delay = 0) { Destroy(&o, delay); }
void DestroyImmediate(Object* o);
/// Keeps a root object alive across single-mode scene loads.
void DontDestroyOnLoad(GameObject& g);

/// Visits active objects of the loaded scenes in search order; `fn` returns false to stop.
void ForEachActiveObject(const std::function<bool(GameObject&)>& fn);

/// First active component of type T (search order), or nullptr.
template <class T>
T* FindObjectOfType()
{
    T* found = nullptr;
    ForEachActiveObject([&](GameObject& g) {
        found = g.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}
template <class T>
std::vector<T*> FindObjectsOfType()
{
    std::vector<T*> out;
    ForEachActiveObject([&](GameObject& g) {
        for (T* t : g.GetComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}
} // namespace platform
