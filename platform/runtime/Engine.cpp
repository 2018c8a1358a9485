/*
 * Drives the player loop: a frame moves the clock on and walks the phases in numeric order,
 * repeating the physics range for each fixed step that is due. RunPhase sends a phase to the
 * lifecycle, the scheduler or the scene loader, or else to the one system that claimed it through
 * AddSystem. A single global pointer lets the free functions at the end, such as Destroy, reach
 * the running engine. Shutdown works in a fixed order: systems are told first, then objects,
 * routines and task frames go, and the systems themselves are freed last.
 */
#include "platform/runtime/Engine.h"

#include "platform/runtime/detail/ApplicationRun.h"
#include "platform/runtime/detail/Clock.h"
#include "platform/runtime/detail/Lifecycle.h"
#include "platform/runtime/detail/SceneLoader.h"
#include "platform/runtime/detail/Scheduler.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace platform
{
namespace detail
{
void DestroyAllTaskFrames();
} // namespace detail

namespace
{
// Cleared only after Shutdown has returned in the destructor, so OnDestroy callbacks can still use
// Engine::Get.
Engine* g_engine = nullptr;

// Phases the engine runs itself; no system may claim them.
constexpr bool EngineOwned(Phase p)
{
    switch (p)
    {
    case Phase::FixedUpdate:
    case Phase::Update:
    case Phase::Routines:
    case Phase::LateUpdate:
    case Phase::Tasks:
    case Phase::Destruction:
    case Phase::SceneLoads: return true;
    default: return false;
    }
}

// Indexed by the numeric value of Phase, so the order must follow the enumerators. The
// static_assert catches a wrong count but not two swapped names.
constexpr const char* kPhaseNames[] = {
    "WindowEvents", "Input",      "FixedUpdate", "PhysicsAnimation", "Simulation", "Triggers",
    "CameraRig",    "UIEvents",   "Update",      "Routines",         "Navigation", "Animation",
    "LateUpdate",   "Tasks",      "Cursor",      "PhysicsPoses",     "Rigs",       "Audio",
    "Tweens",       "Camera",     "Hud",         "Ads",              "Consent",    "Particles",        "UILayout",   "Render",
    "Destruction",  "SceneLoads", "Persistence", "NavigationUpkeep", "RenderUpkeep"};
static_assert(std::size(kPhaseNames) == kPhaseCount);

// Both ends are included, so first == last runs one phase.
void RunPhases(Phase first, Phase last, Engine& e, void (Engine::*run)(Phase))
{
    for (auto p = static_cast<size_t>(first); p <= static_cast<size_t>(last); ++p)
        (e.*run)(static_cast<Phase>(p));
}
} // namespace

const char* PhaseName(Phase phase)
{
    return static_cast<size_t>(phase) < kPhaseCount ? kPhaseNames[static_cast<size_t>(phase)] : "?";
}

Engine::Engine(EngineConfig config) : m_config(std::move(config))
{
    // Thrown before g_engine is assigned, so the engine that already exists stays registered.
    if (g_engine) throw std::logic_error("only one Engine may exist at a time");
    g_engine = this;
    m_clock = std::make_unique<detail::Clock>();
    m_lifecycle = std::make_unique<detail::Lifecycle>(*m_clock);
    m_scheduler = std::make_unique<detail::Scheduler>(*m_clock);
    // The callback asks for the systems at each scene build, so it also reaches those added after
    // construction.
    m_scenes = std::make_unique<detail::SceneLoader>(*m_lifecycle, *m_clock,
                                                     [this](Scene s)
                                                     {
                                                         for (EngineSystem* sys : SystemsInPhaseOrder())
                                                             sys->OnSceneBuilt(s);
                                                     });
    m_lifecycle->SetScenes(*m_scenes);
    try
    {
        AddSystem(std::make_unique<detail::ApplicationRun>(m_config));
    }
    catch (...)
    {
        // A constructor that throws gets no destructor call, so the pointer has to be cleared
        // here.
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

void Engine::AddStartupHook(std::function<void()> hook) { m_startupHooks.push_back(std::move(hook)); }

void Engine::AddSystem(std::unique_ptr<EngineSystem> system)
{
    // All phases are checked before the second loop claims any, so a conflict throws with the
    // table unchanged.
    for (Phase p : system->Phases())
    {
        const auto i = static_cast<size_t>(p);
        if (EngineOwned(p) || m_phaseOwners[i])
            throw std::logic_error(std::string("phase ") + PhaseName(p) + " already has an owner");
    }
    // A phase may create a system (the first audio source enabled by a click): it joins the table
    // at once, and the frame picks it up from its next phase on.
    for (Phase p : system->Phases()) m_phaseOwners[static_cast<size_t>(p)] = system.get();
    m_systems.push_back(std::move(system));
}

std::vector<EngineSystem*> Engine::SystemsInPhaseOrder() const
{
    // A system that owns several phases is listed once, at its earliest phase. Both loops skip
    // null slots.
    std::vector<EngineSystem*> out;
    for (EngineSystem* s : m_phaseOwners)
        if (s && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    // Then systems that own no phase (they only hear about scenes and shutdown), by creation.
    for (const auto& s : m_systems)
        if (s && std::find(out.begin(), out.end(), s.get()) == out.end()) out.push_back(s.get());
    return out;
}

void Engine::Boot(const std::string& firstScene)
{
    for (auto& hook : m_startupHooks) hook();
    // An empty argument falls back to build index 0. If that has no name either, Boot returns with
    // the hooks run and no scene loaded.
    const std::string name = firstScene.empty() ? m_scenes->NameOfBuildIndex(0) : firstScene;
    if (name.empty()) return;
    const auto* reg = m_scenes->FindRegistration(name);
    if (!reg) throw std::invalid_argument("unknown scene '" + name + "'");
    m_scenes->LoadNow(*reg, LoadSceneMode::Single);
}

double Engine::WallSeconds() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Engine::PostToMainThread(std::function<void()> fn) { m_scheduler->Post(std::move(fn)); }

// --- The player loop ---

void Engine::Frame()
{
    m_clock->NextFrame();
    // Comes before the held check, so a held frame still reads window events and input.
    RunPhases(Phase::WindowEvents, Phase::Input, *this, &Engine::RunPhase);

    detail::Micros unscaled;
    if (Deterministic())
        unscaled = detail::ToMicros(m_config.fixedFrameTime);
    else
    {
        const double now = WallSeconds();
        unscaled = m_lastWall < 0 ? 0 : detail::ToMicros(now - m_lastWall);
        // Updated in held frames too, so the first frame after a hold measures one frame's gap and
        // not the whole hold.
        m_lastWall = now;
    }
    if (m_held)
    {
        // This branch leaves out Destruction and SceneLoads, so queued destroys and loads wait for
        // the first frame that is not held.
        m_clock->Hold(unscaled);
        RunPhase(Phase::UIEvents);
        RunPhases(Phase::Cursor, Phase::Particles, *this, &Engine::RunPhase);
        if (!m_config.headless) RunPhases(Phase::UILayout, Phase::Render, *this, &Engine::RunPhase);
        RunPhases(Phase::Persistence, Phase::RenderUpkeep, *this, &Engine::RunPhase);
        return;
    }
    m_clock->Advance(unscaled);

    // Runs zero or more times a frame. If two steps are due, FixedUpdate to CameraRig run in full
    // twice before UIEvents runs once.
    while (m_clock->BeginFixedStep())
    {
        RunPhases(Phase::FixedUpdate, Phase::CameraRig, *this, &Engine::RunPhase);
        m_clock->EndFixedStep();
    }
    RunPhases(Phase::UIEvents, Phase::Particles, *this, &Engine::RunPhase);
    if (!m_config.headless) RunPhases(Phase::UILayout, Phase::Render, *this, &Engine::RunPhase);
    RunPhases(Phase::Destruction, Phase::RenderUpkeep, *this, &Engine::RunPhase);
}

void Engine::RunPhase(Phase phase)
{
    switch (phase)
    {
    case Phase::FixedUpdate:
        // Pending starts run here and again before Update, since a frame without a fixed step
        // never gets to this case.
        m_lifecycle->RunPendingStarts();
        // The numbers 0, 1 and 2 pick the engine's behaviour lists, in the same order as the
        // callback bits in Component.h.
        m_lifecycle->ForEachBehaviour(0, &Component::FixedUpdate);
        break;
    case Phase::Update:
        m_lifecycle->RunPendingStarts();
        m_lifecycle->ForEachBehaviour(1, &Component::Update);
        break;
    case Phase::Routines: m_scheduler->ResumeRoutines(); break;
    case Phase::LateUpdate: m_lifecycle->ForEachBehaviour(2, &Component::LateUpdate); break;
    case Phase::Tasks: m_scheduler->ResumeTasks(); break;
    case Phase::Destruction: m_lifecycle->FlushDestroyQueue(); break;
    case Phase::SceneLoads:
        m_scenes->FinishLoads(m_clock->frameCount);
        m_lifecycle->CompactBehaviours();
        break;
    default:
        // The owner is looked up when the phase comes round, which is how a system added mid-frame
        // joins in. An unowned phase does nothing, but the observer still hears of it.
        if (EngineSystem* s = m_phaseOwners[static_cast<size_t>(phase)]) s->Run(phase);
        break;
    }
    if (m_phaseObserver) m_phaseObserver(phase);
}

void Engine::Shutdown()
{
    if (m_shutDown) return;
    // Set before any work, so a nested call from OnShutdown or OnDestroy, or the later one from
    // the destructor, returns at once.
    m_shutDown = true;
    for (EngineSystem* s : SystemsInPhaseOrder()) s->OnShutdown();
    // Quitting destroys every object, so OnDestroy runs.
    m_scenes->DestroyAll();
    m_scheduler->Clear();
    detail::DestroyAllTaskFrames();
    // The application's run (store, templates) ends last: OnDestroy may still write prefs.
    std::unique_ptr<EngineSystem> run;
    // Moving it out leaves a null slot in m_systems, so clear() frees the other systems while this
    // one lives on until run.reset().
    for (auto& s : m_systems)
        if (dynamic_cast<detail::ApplicationRun*>(s.get())) run = std::move(s);
    // The table holds plain pointers into m_systems, so it is emptied before the systems are
    // freed.
    std::fill(std::begin(m_phaseOwners), std::end(m_phaseOwners), nullptr);
    m_systems.clear();
    run.reset();
}

// --- Object-level operations ---

void Destroy(Object* o, float delay)
{
    if (o) Engine::Get().Lifecycle().DestroyDeferred(*o, detail::ToMicros(delay));
}

void DestroyImmediate(Object* o)
{
    if (o) Engine::Get().Lifecycle().DestroyNow(*o);
}

void DontDestroyOnLoad(GameObject& g) { Engine::Get().Scenes().MoveToKeepAlive(g); }

void ForEachActiveObject(const std::function<bool(GameObject&)>& fn)
{
    for (SceneData* s : Engine::Get().Scenes().SearchOrder())
    {
        // Walks by index and rereads the size, because fn may create root objects and make the
        // vector reallocate. Roots appended during the walk are visited too.
        for (size_t i = 0; i < s->roots.size(); ++i)
        {
            GameObject& root = *s->roots[i];
            if (root.Destroying()) continue;
            bool keepGoing = root.Visit(false, [&](const GameObject& g) {
                // Returning true passes over a dying object without ending the walk; false would
                // stop the whole search.
                if (g.Destroying()) return true;
                return fn(const_cast<GameObject&>(g));
            });
            if (!keepGoing) return;
        }
    }
}
} // namespace platform
