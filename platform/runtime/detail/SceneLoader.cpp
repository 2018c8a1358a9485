/*
 * Turns registered scene builders into loaded scene records, and owns those records with their
 * root objects. A queued load waits until FinishLoads sees a later frame; LoadNow does the whole
 * load in one call, from building and waking to unloading the old scenes and telling listeners.
 * The active, keep-alive, pre-scene and building pointers all point into m_scenes, so a record
 * must not be erased while one of them still needs it. Objects are destroyed through the
 * Lifecycle, and the loops that do so rely on it taking each root out of its scene's list.
 */
#include "platform/runtime/detail/SceneLoader.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/detail/Clock.h"
#include "platform/runtime/detail/Lifecycle.h"
#include "platform/runtime/detail/Runtime.h"

#include <algorithm>

namespace platform::detail
{
SceneLoader::SceneLoader(Lifecycle& lifecycle, const Clock& clock, std::function<void(Scene)> onBuilt)
    : m_lifecycle(lifecycle), m_clock(clock), m_onBuilt(std::move(onBuilt))
{
}

// --- Registrations ---

void SceneLoader::Register(std::string name, int buildIndex, SceneBuilder builder)
{
    // A known name is replaced in its old position, so registering a scene again leaves the lookup
    // order as it was.
    for (auto& r : m_registrations)
        if (r.name == name)
        {
            r = {std::move(name), buildIndex, std::move(builder)};
            return;
        }
    m_registrations.push_back({std::move(name), buildIndex, std::move(builder)});
}

// The result points into m_registrations, so a later Register can overwrite it or leave it
// dangling. QueueLoad stores a copy for that reason.
const SceneLoader::Registration* SceneLoader::FindRegistration(std::string_view name) const
{
    for (const auto& r : m_registrations)
        if (r.name == name) return &r;
    return nullptr;
}

std::string SceneLoader::NameOfBuildIndex(int buildIndex) const
{
    for (const auto& r : m_registrations)
        if (r.buildIndex == buildIndex) return r.name;
    return {};
}

// --- Loaded scenes ---

SceneData* SceneLoader::Find(uint32_t handle) const
{
    // Handles start at 1, so 0 finds nothing and can stand for no scene. An unloaded record that
    // is still listed is found too.
    for (const auto& s : m_scenes)
        if (s->handle == handle) return s.get();
    return nullptr;
}

std::vector<SceneData*> SceneLoader::SearchOrder() const
{
    std::vector<SceneData*> out;
    if (m_keepAlive) out.push_back(m_keepAlive);
    for (const auto& s : m_scenes)
        if (s.get() != m_keepAlive && s->loaded) out.push_back(s.get());
    return out;
}

void SceneLoader::SetActive(SceneData* s)
{
    // The pointer changes before the event, so listeners already see the new scene as active. `s`
    // must not be null.
    SceneData* previous = m_active;
    m_active = s;
    activeSceneChanged.Invoke(Scene(previous ? previous->handle : 0), Scene(s->handle));
}

SceneData* SceneLoader::NewScene(std::string name, int buildIndex)
{
    auto s = std::make_unique<SceneData>();
    s->handle = m_nextHandle++;
    s->name = std::move(name);
    s->buildIndex = buildIndex;
    // The vector holds pointers to the records, so this address stays valid when m_scenes grows.
    SceneData* raw = s.get();
    m_scenes.push_back(std::move(s));
    return raw;
}

// --- Loading ---

std::shared_ptr<AsyncOperation> SceneLoader::QueueLoad(const Registration& reg, LoadSceneMode mode)
{
    auto op = std::make_shared<AsyncOperation>();
    m_pendingLoads.push_back({reg, mode, op, m_clock.frameCount});
    return op;
}

void SceneLoader::FinishLoads(unsigned long long frame)
{
    if (m_pendingLoads.empty()) return;
    // Due loads are moved out first, because builders and callbacks may queue more while these
    // run. A load queued in frame 10 is left alone by a call for frame 10 and finished by one for
    // frame 11.
    std::vector<PendingLoad> ready;
    std::erase_if(m_pendingLoads, [&](const PendingLoad& p) {
        if (p.requestFrame < frame)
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

Scene SceneLoader::LoadNow(const Registration& reg, LoadSceneMode mode)
{
    SceneData* scene = NewScene(reg.name, reg.buildIndex);

    // Objects created before any scene existed belong to the first scene.
    std::vector<std::unique_ptr<GameObject>> early;
    // The early roots are swapped out before their record is erased, since the record owns them
    // and would destroy them with it.
    if (m_preScene)
    {
        early.swap(m_preScene->roots);
        std::erase_if(m_scenes, [&](const auto& s) { return s.get() == m_preScene; });
        m_preScene = nullptr;
    }

    // Build the whole tree first, then wake it.
    SceneData* previousBuilding = m_building;
    m_building = scene;
    m_lifecycle.BeginBuild();
    for (auto& g : early)
    {
        g->SetSceneRecursive(scene);
        scene->roots.push_back(std::move(g));
    }
    if (reg.builder) reg.builder();
    m_onBuilt(Scene(scene->handle));
    m_lifecycle.EndBuild();
    m_building = previousBuilding;

    if (mode == LoadSceneMode::Single)
    {
        // All old scenes are marked unloaded before any listener or disable callback runs, so
        // SearchOrder already skips them while their objects still exist.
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
            // By handle: a disable callback may destroy other roots of the scene.
            std::vector<Ref<GameObject>> roots;
            for (auto& r : s->roots) roots.emplace_back(*r);
            // The whole scene is switched off before its first root is destroyed, so disable
            // callbacks can still reach sibling roots.
            for (const Ref<GameObject>& r : roots)
                if (r && r->ActiveSelf() && !r->Destroying()) r->SetActive(false);
            while (!s->roots.empty()) m_lifecycle.DestroyNow(*s->roots.front());
        }
        // Drop the records of unloaded scenes nobody can reach any more (handles keep reading empty).
        std::erase_if(m_scenes, [&](const auto& s) { return !s->loaded && s->roots.empty() && s.get() != scene; });
    }
    else if (!m_active)
        SetActive(scene);

    sceneLoaded.Invoke(Scene(scene->handle), mode);
    return Scene(scene->handle);
}

// --- Roots ---

SceneData* SceneLoader::CreationScene()
{
    // The pre-scene is not made active, so new objects keep arriving here until LoadNow hands its
    // roots to the first scene.
    if (m_building) return m_building;
    if (m_active) return m_active;
    // Objects made before the first scene loads join the first scene.
    if (!m_preScene) m_preScene = NewScene({}, -1);
    return m_preScene;
}

void SceneLoader::AddRoot(std::unique_ptr<GameObject> g, SceneData* scene)
{
    g->SetSceneRecursive(scene);
    scene->roots.push_back(std::move(g));
}

std::unique_ptr<GameObject> SceneLoader::DetachRoot(GameObject& g)
{
    // Precondition: `g` is a root of its scene, which is why MoveToKeepAlive turns away objects
    // with a parent first.
    SceneData* s = g.m_scene;
    auto it = std::find_if(s->roots.begin(), s->roots.end(), [&](const auto& p) { return p.get() == &g; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    s->roots.erase(it);
    return owned;
}

void SceneLoader::MoveToKeepAlive(GameObject& g)
{
    if (g.m_parent)
    {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects: " + g.Name());
        return;
    }
    if (!m_keepAlive) m_keepAlive = NewScene("DontDestroyOnLoad", -1);
    if (g.m_scene == m_keepAlive) return;
    auto owned = DetachRoot(g);
    owned->SetSceneRecursive(m_keepAlive);
    m_keepAlive->roots.push_back(std::move(owned));
}

void SceneLoader::DestroyAll()
{
    for (SceneData* s : SearchOrder())
        while (!s->roots.empty()) m_lifecycle.DestroyNow(*s->roots.front());
    // Frees roots the walk above did not reach, such as ones added to a scene after its turn.
    for (auto& s : m_scenes) s->roots.clear();
}
} // namespace platform::detail

namespace platform
{
void DontDestroyOnLoad(GameObject& g) { detail::Runtime::Current().scenes.MoveToKeepAlive(g); }

void ForEachActiveObject(const std::function<bool(GameObject&)>& fn)
{
    for (SceneData* s : detail::Runtime::Current().scenes.SearchOrder())
    {
        // By index, because `fn` may create roots and make the vector reallocate; roots appended
        // to this scene are visited too.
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
