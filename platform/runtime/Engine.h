#pragma once
// The engine run: the player loop over the phase table, the systems that own its phases, and the
// object-level operations game code calls.
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Phase.h"
#include "platform/runtime/Scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform
{
namespace detail
{
struct Runtime;
} // namespace detail

/// An engine module's part of the frame: the phases it owns and its work in each.
class EngineSystem
{
public:
    virtual ~EngineSystem() = default;
    /// The phases this system runs in; no two systems share a phase. None: it only hears about
    /// scenes and shutdown.
    virtual std::span<const Phase> Phases() const { return {}; }
    /// This frame's work of `phase`. Inside a physics step Time::DeltaTime() is the step length.
    virtual void Run(Phase /*phase*/) {}
    /// A scene's objects are built but not woken yet (navmesh baking).
    virtual void OnSceneBuilt(Scene) {}
    /// The engine is shutting down; objects are still alive.
    virtual void OnShutdown() {}
    /// The app went to the background (false) or came back (true), before components hear it.
    virtual void OnApplicationFocus(bool /*focused*/) {}
};

struct EngineConfig
{
    bool headless = true;
    /// > 0: every frame lasts this long and real time is virtual. [Units: s]
    float fixedFrameTime = 0;
    uint64_t seed = 1;
    std::string dataDir;
    bool dev = false;
    /// Prints the store's commits on stdout (Prefs::SetJournal).
    bool saveJournal = false;
    /// Benchmarks only: every timed wait (real-time delays and game-time waits) ends at the next
    /// frame, so the game's sequences run through without their pauses.
    bool skipWaits = false;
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
    /// input, deliver UI events, run the late phases from Cursor on, draw and keep the store: game
    /// time, unscaled frame time (so audio and tweens), physics, updates, routines and tasks stand
    /// still, while real time runs on. The time scale is not touched.
    void SetHeld(bool held) { m_held = held; }
    bool Held() const { return m_held; }
    /// Destroys every object (OnDisable, OnDestroy), frees routines and tasks, ends the run.
    void Shutdown();

    // --- Systems ---
    /// Every system, in creation order.
    const std::vector<std::unique_ptr<EngineSystem>>& Systems() const;
    /// The first system of type S, or null. Main thread only.
    template <class S>
    S* FindSystem() const
    {
        // Asked for by every renderer, collider and source that wakes: each type remembers what it
        // found, for as long as this engine's systems stay.
        static struct
        {
            uint64_t key = 0;
            S* system = nullptr;
        } found;
        if (found.key == m_systemsKey) return found.system;
        for (const auto& s : Systems())
            if (auto* p = dynamic_cast<S*>(s.get()))
            {
                found = {m_systemsKey, p};
                return p;
            }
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
    /// Takes `system` into the phase table. A phase another system already owns is a programming
    /// error (std::logic_error).
    void AddSystem(std::unique_ptr<EngineSystem> system);
    /// Called after every phase of every frame (benchmarks split frames by it); empty: none.
    void SetPhaseObserver(std::function<void(Phase)> observer);

    // --- Main-thread queue (worker threads hand results back here) ---
    void PostToMainThread(std::function<void()> fn);

private:
    friend struct detail::Runtime;

    EngineConfig m_config;
    std::unique_ptr<detail::Runtime> m_runtime;
    /// Names this engine's set of systems for FindSystem's memory; changes when systems go.
    uint64_t m_systemsKey = 0;
    bool m_quitRequested = false;
    bool m_held = false;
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
