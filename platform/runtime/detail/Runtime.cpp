// The engine's start, boot and shutdown over its units; the frame itself is FrameLoop's.
#include "platform/runtime/detail/Runtime.h"

#include "platform/runtime/detail/ApplicationRun.h"

#include <stdexcept>

namespace platform
{
namespace detail
{
void DestroyAllTaskFrames();

// Members are built in the header's order, so phases and the other units exist before scenes and
// loop receive them; moving a field there can break this.
Runtime::Runtime(const EngineConfig& config)
    : scenes(lifecycle, clock,
             [this](Scene s)
             {
                 for (EngineSystem* sys : phases.InOrder()) sys->OnSceneBuilt(s);
             }),
      loop(config, clock, lifecycle, scheduler, scenes, phases)
{
    // The lifecycle is built before the loader that needs it, so it learns of the loader only
    // here.
    lifecycle.SetScenes(scenes);
}
} // namespace detail

namespace
{
Engine* g_engine = nullptr;
uint64_t g_systemsKeys = 0;
} // namespace

detail::Runtime& detail::Runtime::Current() { return *Engine::Get().m_runtime; }

// Keys come from a counter that only grows: the first engine gets 1 and its shutdown takes 2, so a
// key kept from before a shutdown no longer matches.
Engine::Engine(EngineConfig config) : m_config(std::move(config)), m_systemsKey(++g_systemsKeys)
{
    if (g_engine) throw std::logic_error("only one Engine may exist at a time");
    m_runtime = std::make_unique<detail::Runtime>(m_config);
    // A deterministic run starts on the same local date every time.
    if (Deterministic()) m_runtime->clock.localStart = detail::Micros{1780304400} * 1'000'000;
    g_engine = this;
    try
    {
        AddSystem(std::make_unique<detail::ApplicationRun>(m_config));
    }
    catch (...)
    {
        // No destructor runs for a constructor that throws, so the pointer is cleared here;
        // otherwise it would dangle and the next Engine would be refused.
        g_engine = nullptr;
        throw;
    }
}

Engine::~Engine()
{
    Shutdown();
    g_engine = nullptr;
}

Engine& Engine::Get()
{
    if (!g_engine) throw std::logic_error("no Engine is running");
    return *g_engine;
}

bool Engine::Exists() { return g_engine != nullptr; }

void Engine::AddStartupHook(std::function<void()> hook) { m_runtime->startupHooks.push_back(std::move(hook)); }

void Engine::Boot(const std::string& firstScene)
{
    // Hooks come before the lookup, so scenes they register can be booted. With no name given and
    // no scene at build index 0, boot ends with nothing loaded.
    for (auto& hook : m_runtime->startupHooks) hook();
    detail::SceneLoader& scenes = m_runtime->scenes;
    const std::string name = firstScene.empty() ? scenes.NameOfBuildIndex(0) : firstScene;
    if (name.empty()) return;
    const auto* reg = scenes.FindRegistration(name);
    if (!reg) throw std::invalid_argument("unknown scene '" + name + "'");
    scenes.LoadNow(*reg, LoadSceneMode::Single);
}

void Engine::Frame() { m_runtime->loop.Frame(m_held); }

const std::vector<std::unique_ptr<EngineSystem>>& Engine::Systems() const { return m_runtime->phases.Systems(); }

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) { m_runtime->phases.Add(std::move(system)); }

void Engine::SetPhaseObserver(std::function<void(Phase)> observer) { m_runtime->loop.SetObserver(std::move(observer)); }

void Engine::PostToMainThread(std::function<void()> fn) { m_runtime->scheduler.Post(std::move(fn)); }

void Engine::Shutdown()
{
    detail::Runtime& r = *m_runtime;
    if (r.shutDown) return;
    // Set before the callbacks, so a Shutdown called from one of them, or later by the destructor,
    // returns at once.
    r.shutDown = true;
    for (EngineSystem* s : r.phases.InOrder()) s->OnShutdown();
    // Quitting destroys every object, so OnDestroy runs.
    r.scenes.DestroyAll();
    r.scheduler.Clear();
    detail::DestroyAllTaskFrames();
    // The application's run (store, templates) ends last: OnDestroy may still write prefs.
    m_systemsKey = ++g_systemsKeys;
    auto systems = r.phases.TakeAll();
    std::unique_ptr<EngineSystem> run;
    // The run is set aside here, so clearing the vector destroys the other systems while it still
    // exists.
    for (auto& s : systems)
        if (dynamic_cast<detail::ApplicationRun*>(s.get())) run = std::move(s);
    systems.clear();
    run.reset();
}
} // namespace platform
