#include "platform/runtime/Engine.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Prefs.h"
#include "platform/runtime/Random.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace platform
{
namespace
{
Engine* g_engine = nullptr;
// Frame times are floats; a wait that is due within this much counts as due, so a 1 s wait at
// 0.02 s frames resumes on frame 50 and not on frame 51.
constexpr double kTimeEpsilon = 1e-5;
} // namespace

namespace detail
{
void DestroyAllTaskFrames();
void ClearTemplates();
} // namespace detail

Engine::Engine(EngineConfig config) : m_config(std::move(config))
{
    if (g_engine) throw std::logic_error("only one Engine may exist at a time");
    g_engine = this;
    Random::InitState(m_config.seed);
    if (m_config.dev) Log::SetDebugBuild(true);
    Diagnostics::ResetOnce();
    if (!m_config.dataDir.empty()) Application::SetPersistentDataPath(m_config.dataDir);
    Prefs::SetJournal(m_config.saveJournal);
    if (Prefs::Open(Application::PersistentDataPath()) == Prefs::OpenResult::FolderInUse)
    {
        g_engine = nullptr;
        throw std::runtime_error("another Aegis City is running on the data folder " +
                                 Application::PersistentDataPath() + "; only one may use it at a time");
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
    m_systems.push_back(std::move(system));
    std::stable_sort(m_systems.begin(), m_systems.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
    // A phase may create a system (the first audio source enabled by a click): phases walk the
    // order they started with, and only an addition builds a new one.
    auto order = std::make_shared<std::vector<EngineSystem*>>();
    order->reserve(m_systems.size());
    for (const auto& s : m_systems) order->push_back(s.get());
    m_systemOrder = std::move(order);
}

void Engine::Boot(const std::string& firstScene)
{
    for (auto& hook : m_startupHooks) hook();
    const std::string name = firstScene.empty() ? SceneManager::NameOfBuildIndex(0) : firstScene;
    if (name.empty()) return;
    const SceneRegistration* reg = nullptr;
    for (const auto& r : m_registrations)
        if (r.name == name) reg = &r;
    if (!reg) throw std::invalid_argument("unknown scene '" + name + "'");
    LoadNow(*reg, LoadSceneMode::Single);
}

double Engine::WallSeconds() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// --- The player loop ---

void Engine::Frame()
{
    TimeState& t = m_time;
    ++t.frameCount;

    // 1. OS events and input.
    ForEachSystem([&](EngineSystem& s) { s.OnInput(); });

    // 2. Time.
    float unscaled;
    if (Deterministic())
        unscaled = m_config.fixedFrameTime;
    else
    {
        const double now = WallSeconds();
        unscaled = m_lastWall < 0 ? 0.0f : static_cast<float>(now - m_lastWall);
        m_lastWall = now;
    }
    unscaled = std::min(unscaled, t.maximumDeltaTime);
    t.realtime += unscaled;
    if (m_held)
    {
        HeldFrame();
        return;
    }
    t.unscaledDeltaTime = unscaled;
    t.unscaledTime += unscaled;
    t.deltaTime = unscaled * t.timeScale;
    t.time += t.deltaTime;

    // 3. Physics steps.
    if (t.timeScale > 0)
    {
        t.accumulator += t.deltaTime;
        const float step = t.fixedDeltaTime;
        while (t.accumulator + 1e-7 >= step)
        {
            t.inFixedStep = true;
            const float frameDelta = t.deltaTime;
            t.deltaTime = step;
            RunPendingStarts();
            ForEachBehaviour(0, &Component::FixedUpdate);
            ForEachSystem([&](EngineSystem& s) { s.OnFixedAnimate(step); });
            ForEachSystem([&](EngineSystem& s) { s.OnSimulate(step); });
            ForEachSystem([&](EngineSystem& s) { s.OnAfterSimulate(); });
            t.fixedTime += step;
            t.accumulator -= step;
            t.deltaTime = frameDelta;
            t.inFixedStep = false;
        }
    }

    // 4. UI pointer events.
    ForEachSystem([&](EngineSystem& s) { s.OnUIEvents(); });

    // 5. Update.
    RunPendingStarts();
    ForEachBehaviour(1, &Component::Update);

    // 6. Routines.
    ResumeRoutines();

    // 7. Frame-mode animators.
    ForEachSystem([&](EngineSystem& s) { s.OnFrameAnimate(t.deltaTime); });

    // 8. LateUpdate, then task continuations.
    ForEachBehaviour(2, &Component::LateUpdate);
    ResumeTasks();

    // 9. Tweens, camera, audio, HUD; render.
    ForEachSystem([&](EngineSystem& s) { s.OnPostLateUpdate(); });
    if (!m_config.headless)
        ForEachSystem([&](EngineSystem& s) { s.OnRender(); });

    // 10. End of frame.
    FlushDestroyQueue();
    FinishLoads();
    CompactBehaviours();
    Prefs::Tick(t.realtime);
    ForEachSystem([&](EngineSystem& s) { s.OnEndFrame(); });
}

void Engine::HeldFrame()
{
    m_time.unscaledDeltaTime = 0;
    m_time.deltaTime = 0;
    ForEachSystem([&](EngineSystem& s) { s.OnUIEvents(); });
    ForEachSystem([&](EngineSystem& s) { s.OnPostLateUpdate(); });
    if (!m_config.headless)
        ForEachSystem([&](EngineSystem& s) { s.OnRender(); });
    Prefs::Tick(m_time.realtime);
    ForEachSystem([&](EngineSystem& s) { s.OnEndFrame(); });
}

void Engine::ForEachBehaviour(int list, void (Component::*fn)())
{
    ++m_iterating;
    auto& items = m_behaviours[list];
    // Components enabled during this pass wait for the next one.
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i)
    {
        Component* c = items[i];
        if (c && c->m_started) (c->*fn)();
    }
    --m_iterating;
    if (m_iterating == 0 && m_behaviourHoles[list] > 64 && m_behaviourHoles[list] * 4 > items.size())
        CompactBehaviours();
}

void Engine::CompactBehaviours()
{
    if (m_iterating > 0) return;
    for (int list = 0; list < 3; ++list)
    {
        if (m_behaviourHoles[list] == 0) continue;
        auto& items = m_behaviours[list];
        size_t w = 0;
        for (size_t r = 0; r < items.size(); ++r)
        {
            Component* c = items[r];
            if (!c) continue;
            c->m_listIndex[list] = static_cast<int32_t>(w);
            items[w++] = c;
        }
        items.resize(w);
        m_behaviourHoles[list] = 0;
    }
}

void Engine::RunPendingStarts()
{
    // Starts queued by a Start run in the same pass.
    for (size_t i = 0; i < m_pendingStarts.size(); ++i)
    {
        Component* c = m_pendingStarts[i].Get();
        if (!c) continue;
        c->m_startQueued = false;
        if (c->m_started || !c->m_active) continue;
        c->m_started = true;
        c->Start();
    }
    m_pendingStarts.clear();
}

// --- Lifecycle ---

void Engine::OnComponentAttached(Component& c)
{
    GameObject& g = c.gameObject();
    if (g.m_pendingWake || !g.ActiveInHierarchy()) return; // a build wakes its objects at its end
    Ref<Component> ref(c);
    if (!c.m_awoken)
    {
        c.m_awoken = true;
        c.Awake();
    }
    if (ref && c.m_enabled && !c.m_active && c.gameObject().ActiveInHierarchy()) Enable(c);
}

void Engine::Enable(Component& c)
{
    c.m_active = true;
    for (int list = 0; list < 3; ++list)
    {
        if (!(c.m_callbacks & (1 << list)) || c.m_listIndex[list] >= 0) continue;
        c.m_listIndex[list] = static_cast<int32_t>(m_behaviours[list].size());
        m_behaviours[list].push_back(&c);
    }
    if (!c.m_started && !c.m_startQueued)
    {
        c.m_startQueued = true;
        m_pendingStarts.emplace_back(c);
    }
    c.OnEnable();
}

void Engine::Disable(Component& c)
{
    c.m_active = false;
    for (int list = 0; list < 3; ++list)
    {
        if (c.m_listIndex[list] < 0) continue;
        m_behaviours[list][static_cast<size_t>(c.m_listIndex[list])] = nullptr;
        c.m_listIndex[list] = -1;
        ++m_behaviourHoles[list];
    }
    c.OnDisable();
}

void Engine::OnComponentEnabledChanged(Component& c)
{
    if (c.gameObject().m_pendingWake || !c.gameObject().ActiveInHierarchy()) return;
    if (c.m_enabled && !c.m_active)
    {
        if (!c.m_awoken)
        {
            c.m_awoken = true;
            c.Awake();
        }
        if (c.m_enabled && !c.m_active) Enable(c);
    }
    else if (!c.m_enabled && c.m_active)
        Disable(c);
}

void Engine::OnActiveChanged(GameObject& g, bool wasActiveInHierarchy)
{
    const bool now = g.ActiveInHierarchy();
    if (now == wasActiveInHierarchy) return;
    if (now)
        ActivateTree(g);
    else
        DeactivateTree(g);
}

void Engine::WakeTree(GameObject& root) { ActivateTree(root); }

void Engine::ActivateTree(GameObject& g)
{
    if (!g.ActiveInHierarchy() || g.m_destroying || g.m_pendingWake) return;
    Ref<GameObject> self(g);
    for (size_t i = 0; i < g.m_components.size(); ++i)
    {
        Component& c = *g.m_components[i];
        if (c.m_destroying) continue;
        Ref<Component> ref(c);
        if (!c.m_awoken)
        {
            c.m_awoken = true;
            c.Awake();
        }
        if (!self || !g.ActiveInHierarchy()) return;
        if (ref && c.m_enabled && !c.m_active) Enable(c);
        if (!self || !g.ActiveInHierarchy()) return;
    }
    for (size_t i = 0; i < g.m_children.size(); ++i)
    {
        ActivateTree(*g.m_children[i]);
        if (!self) return;
    }
}

void Engine::DeactivateTree(GameObject& g)
{
    Ref<GameObject> self(g);
    for (size_t i = 0; i < g.m_components.size(); ++i)
    {
        Component& c = *g.m_components[i];
        if (c.m_active) Disable(c);
        if (!self) return;
    }
    StopRoutinesOf(g);
    for (size_t i = 0; i < g.m_children.size(); ++i)
    {
        GameObject& child = *g.m_children[i];
        if (child.m_activeSelf) DeactivateTree(child);
        if (!self) return;
    }
}

void Engine::StopRoutinesOf(GameObject& g)
{
    for (auto& c : g.m_components) c->StopAllCoroutines();
}

// --- Building (scene loads and Instantiate wake the whole tree after building it) ---

void Engine::BeginBuild() { ++m_buildDepth; }

void Engine::EndBuild()
{
    if (--m_buildDepth > 0) return;
    std::vector<Ref<GameObject>> built;
    built.swap(m_built);
    for (auto& r : built)
        if (GameObject* g = r.Get()) g->m_pendingWake = false;
    // Waking is idempotent, so walking from every built object in creation order wakes
    // roots before children and also reaches objects built under existing parents.
    for (auto& r : built)
        if (GameObject* g = r.Get()) ActivateTree(*g);
}

void Engine::OnObjectCreated(GameObject& g)
{
    if (m_buildDepth == 0) return;
    g.m_pendingWake = true;
    m_built.emplace_back(g);
}

SceneData* Engine::CreationScene()
{
    if (m_buildingScene) return m_buildingScene;
    if (m_activeScene) return m_activeScene;
    if (!m_preScene)
    {
        // Objects made before the first scene loads join the first scene.
        auto s = std::make_unique<SceneData>();
        s->handle = m_nextSceneHandle++;
        m_preScene = s.get();
        m_scenes.push_back(std::move(s));
    }
    return m_preScene;
}

void Engine::AddRoot(std::unique_ptr<GameObject> g, SceneData* scene)
{
    GameObject& ref = *g;
    ref.SetSceneRecursive(scene);
    scene->roots.push_back(std::move(g));
}

std::unique_ptr<GameObject> Engine::DetachRoot(GameObject& g)
{
    SceneData* s = g.m_scene;
    auto it = std::find_if(s->roots.begin(), s->roots.end(), [&](const auto& p) { return p.get() == &g; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    s->roots.erase(it);
    return owned;
}

void Engine::MoveToKeepAlive(GameObject& g)
{
    if (g.m_parent)
    {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects: " + g.Name());
        return;
    }
    if (!m_keepAlive)
    {
        auto s = std::make_unique<SceneData>();
        s->handle = m_nextSceneHandle++;
        s->name = "DontDestroyOnLoad";
        m_keepAlive = s.get();
        m_scenes.push_back(std::move(s));
    }
    if (g.m_scene == m_keepAlive) return;
    auto owned = DetachRoot(g);
    owned->SetSceneRecursive(m_keepAlive);
    m_keepAlive->roots.push_back(std::move(owned));
}

// --- Destruction ---

void Engine::DestroyDeferred(Object& o, float delay)
{
    m_destroyQueue.push_back({Ref<Object>(o), m_time.time + std::max(0.0f, delay)});
}

void Engine::FlushDestroyQueue()
{
    if (m_destroyQueue.empty()) return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& p : m_destroyQueue)
    {
        if (!p.object) continue;
        (p.dueTime <= m_time.time + kTimeEpsilon ? due : later).push_back(p);
    }
    m_destroyQueue = std::move(later);
    for (auto& p : due)
        if (Object* o = p.object.Get()) DestroyNow(*o);
}

void Engine::DestroyNow(Object& o)
{
    if (auto* g = dynamic_cast<GameObject*>(&o))
    {
        if (g->m_destroying) return;
        if (g->ActiveInHierarchy()) DeactivateTree(*g);
        Ref<GameObject> ref(*g);
        DestroyObjectTree(*g);
        if (!ref) return;
        std::unique_ptr<GameObject> owned;
        if (g->m_parent)
        {
            auto& siblings = g->m_parent->m_children;
            auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == g; });
            owned = std::move(*it);
            siblings.erase(it);
        }
        else
            owned = DetachRoot(*g);
        owned.reset();
    }
    else if (auto* c = dynamic_cast<Component*>(&o))
    {
        if (dynamic_cast<Transform*>(c))
        {
            Log::Error("Can't destroy Transform component of " + c->Name());
            return;
        }
        DestroyComponent(*c);
    }
}

void Engine::DestroyObjectTree(GameObject& g)
{
    g.m_destroying = true;
    for (size_t i = 0; i < g.m_children.size(); ++i) DestroyObjectTree(*g.m_children[i]);
    StopRoutinesOf(g);
    for (size_t i = 0; i < g.m_components.size(); ++i)
    {
        Component& c = *g.m_components[i];
        c.m_destroying = true;
        if (c.m_active) Disable(c);
        if (c.m_awoken) c.OnDestroy();
    }
}

void Engine::DestroyComponent(Component& c)
{
    if (c.m_destroying) return;
    c.m_destroying = true;
    c.StopAllCoroutines();
    if (c.m_active) Disable(c);
    if (c.m_awoken) c.OnDestroy();
    auto& list = c.gameObject().m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Engine::Shutdown()
{
    if (m_shutDown) return;
    m_shutDown = true;
    ForEachSystem([&](EngineSystem& s) { s.OnShutdown(); });
    // Quitting destroys every object, so OnDestroy runs.
    for (SceneData* s : SearchOrder())
    {
        while (!s->roots.empty()) DestroyNow(*s->roots.front());
    }
    for (auto& s : m_scenes) s->roots.clear();
    for (auto& r : m_routines)
        if (r->handle)
        {
            r->handle.destroy();
            r->handle = nullptr;
        }
    m_routines.clear();
    m_delays.clear();
    m_yields.clear();
    detail::DestroyAllTaskFrames();
    m_systemOrder.reset();
    m_systems.clear();
    // Templates belong to a run: the next engine registers its own.
    detail::ClearTemplates();
    Prefs::Close();
}

// --- Routines ---

void Engine::RegisterRoutine(const std::shared_ptr<detail::RoutineState>& s) { m_routines.push_back(s); }

void Engine::ResumeRoutines()
{
    using Wait = detail::RoutineState::Wait;
    const size_t n = m_routines.size();
    bool anyFinished = false;
    for (size_t i = 0; i < n; ++i)
    {
        // Raw pointer: the list keeps the state alive until the sweep below, and copying the
        // shared_ptr would cost two atomic operations per routine per frame.
        detail::RoutineState* s = m_routines[i].get();
        if (s->done || s->stopped || !s->handle)
        {
            anyFinished = true;
            continue;
        }
        bool ready = false;
        switch (s->wait)
        {
        case Wait::None: ready = true; break;
        case Wait::GameTime: ready = m_time.time + kTimeEpsilon >= s->wakeTime && m_time.frameCount >= s->wakeFrame; break;
        case Wait::Frame: ready = m_time.frameCount >= s->wakeFrame; break;
        case Wait::Predicate: ready = s->predicate(); break;
        case Wait::Child:
        {
            auto child = s->child.lock();
            ready = !child || child->done || child->stopped;
            break;
        }
        }
        if (!ready || s->stopped) continue;
        s->wait = Wait::None;
        s->predicate = nullptr;
        s->running = true;
        s->handle.resume();
        s->running = false;
        if (s->done || s->stopped)
        {
            s->handle.destroy();
            s->handle = nullptr;
            anyFinished = true;
        }
    }
    if (anyFinished)
        std::erase_if(m_routines, [](const auto& s) {
            if ((s->done || s->stopped) && s->handle && !s->running)
            {
                s->handle.destroy();
                s->handle = nullptr;
            }
            return !s->handle;
        });
}

// --- Tasks ---

void Engine::ScheduleDelay(std::coroutine_handle<> h, double realDue)
{
    m_delays.push_back({realDue, m_delaySeq++, h});
}

void Engine::ScheduleYield(std::coroutine_handle<> h) { m_yields.emplace_back(m_time.frameCount + 1, h); }

void Engine::PostToMainThread(std::function<void()> fn)
{
    std::lock_guard lock(m_postMutex);
    m_posted.push_back(std::move(fn));
}

void Engine::ResumeTasks()
{
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(m_postMutex);
        posted.swap(m_posted);
    }
    for (auto& fn : posted) fn();

    std::vector<std::coroutine_handle<>> ready;
    if (!m_delays.empty())
    {
        std::vector<DelayEntry> due;
        std::erase_if(m_delays, [&](const DelayEntry& d) {
            if (d.due <= m_time.realtime + kTimeEpsilon)
            {
                due.push_back(d);
                return true;
            }
            return false;
        });
        std::sort(due.begin(), due.end(),
                  [](const DelayEntry& a, const DelayEntry& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
        for (auto& d : due) ready.push_back(d.handle);
    }
    if (!m_yields.empty())
    {
        // Yields are appended in frame order, so the due ones form a prefix.
        auto end = std::find_if(m_yields.begin(), m_yields.end(),
                                [&](const auto& y) { return y.first > m_time.frameCount; });
        for (auto it = m_yields.begin(); it != end; ++it) ready.push_back(it->second);
        m_yields.erase(m_yields.begin(), end);
    }
    for (auto h : ready) h.resume();
}

// --- Scenes ---

SceneData* Engine::FindScene(uint32_t handle) const
{
    for (const auto& s : m_scenes)
        if (s->handle == handle) return s.get();
    return nullptr;
}

std::vector<SceneData*> Engine::SearchOrder() const
{
    std::vector<SceneData*> out;
    if (m_keepAlive) out.push_back(m_keepAlive);
    for (const auto& s : m_scenes)
        if (s.get() != m_keepAlive && s->loaded) out.push_back(s.get());
    return out;
}

void Engine::SetActive(SceneData* s)
{
    SceneData* previous = m_activeScene;
    m_activeScene = s;
    activeSceneChanged.Invoke(Scene(previous ? previous->handle : 0), Scene(s->handle));
}

std::shared_ptr<AsyncOperation> Engine::QueueLoad(const SceneRegistration& reg, LoadSceneMode mode)
{
    auto op = std::make_shared<AsyncOperation>();
    m_pendingLoads.push_back({reg, mode, op, m_time.frameCount});
    return op;
}

void Engine::FinishLoads()
{
    if (m_pendingLoads.empty()) return;
    std::vector<PendingLoad> ready;
    std::erase_if(m_pendingLoads, [&](const PendingLoad& p) {
        if (p.requestFrame < m_time.frameCount)
        {
            ready.push_back(p);
            return true;
        }
        return false;
    });
    for (auto& p : ready)
    {
        const Scene s = LoadNow(p.reg, p.mode);
        p.op->m_scene = s;
        p.op->m_done = true;
        p.op->Completed.Invoke();
    }
}

Scene Engine::LoadNow(const SceneRegistration& reg, LoadSceneMode mode)
{
    auto owned = std::make_unique<SceneData>();
    SceneData* scene = owned.get();
    scene->handle = m_nextSceneHandle++;
    scene->name = reg.name;
    scene->buildIndex = reg.buildIndex;
    m_scenes.push_back(std::move(owned));

    // Objects created before any scene existed belong to the first scene.
    std::vector<std::unique_ptr<GameObject>> early;
    if (m_preScene)
    {
        early.swap(m_preScene->roots);
        std::erase_if(m_scenes, [&](const auto& s) { return s.get() == m_preScene; });
        m_preScene = nullptr;
    }

    // Build the whole tree first, then wake it.
    SceneData* previousBuilding = m_buildingScene;
    m_buildingScene = scene;
    BeginBuild();
    for (auto& g : early)
    {
        g->SetSceneRecursive(scene);
        scene->roots.push_back(std::move(g));
    }
    if (reg.builder) reg.builder();
    ForEachSystem([&](EngineSystem& s) { s.OnSceneBuilt(Scene(scene->handle)); });
    EndBuild();
    m_buildingScene = previousBuilding;

    if (mode == LoadSceneMode::Single)
    {
        std::vector<SceneData*> unloaded;
        for (auto& s : m_scenes)
        {
            if (s.get() == scene || s.get() == m_keepAlive || !s->loaded) continue;
            s->loaded = false;
            s->name.clear();
            unloaded.push_back(s.get());
        }
        SetActive(scene);
        for (SceneData* s : unloaded)
        {
            for (auto& r : s->roots)
                if (r->m_activeSelf && !r->m_destroying) r->SetActive(false);
            while (!s->roots.empty()) DestroyNow(*s->roots.front());
        }
        // Drop the records of unloaded scenes nobody can reach any more (handles keep reading empty).
        std::erase_if(m_scenes, [&](const auto& s) { return !s->loaded && s->roots.empty() && s.get() != scene; });
    }
    else if (!m_activeScene)
        SetActive(scene);

    sceneLoaded.Invoke(Scene(scene->handle), mode);
    return Scene(scene->handle);
}

// --- Free functions ---

void Destroy(Object* o, float delay)
{
    if (o) Engine::Get().DestroyDeferred(*o, delay);
}

void DestroyImmediate(Object* o)
{
    if (o) Engine::Get().DestroyNow(*o);
}

void DontDestroyOnLoad(GameObject& g) { Engine::Get().MoveToKeepAlive(g); }

void ForEachActiveObject(const std::function<bool(GameObject&)>& fn)
{
    for (SceneData* s : Engine::Get().SearchOrder())
    {
        for (size_t i = 0; i < s->roots.size(); ++i)
        {
            GameObject& root = *s->roots[i];
            if (root.Destroying()) continue;
            bool keepGoing = root.Visit(false, [&](const GameObject& g) {
                if (g.Destroying()) return true;
                return fn(const_cast<GameObject&>(g));
            });
            if (!keepGoing) return;
        }
    }
}
} // namespace platform
