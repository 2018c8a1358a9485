/*
 * Owns the navmesh world and the list of enabled agents, and keeps the two consistent. A mesh
 * comes from a direct Build or from the static colliders of a loaded scene; m_meshScene names the
 * owning scene in the second case, and the mesh is dropped once that scene is unloaded. Whenever
 * mesh or crowd is replaced, the agents' slots are void and PlaceAll joins them again. Each frame
 * the agents prepare, the crowd steps once, and the agents read their results.
 */
#include "platform/navigation/NavigationSystem.h"

#include "platform/runtime/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/detail/NavWorld.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Log.h"

#include <algorithm>

namespace platform
{
NavigationSystem::NavigationSystem() : m_world(std::make_unique<detail::NavWorld>()) {}

NavigationSystem::~NavigationSystem() = default;

// --- Navmesh ---

bool NavigationSystem::Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                             const NavMeshBuildSettings& settings)
{
    // A mesh built directly belongs to no scene, so DropStaleMesh leaves it alone.
    m_meshScene = {};
    std::string error;
    const bool built = m_world->Build(vertices, indices, settings, error);
    if (!built) Log::Error("NavMesh: build failed: " + error);
    // Runs after a failure too: with no mesh, it makes the agents let go of their old slots.
    PlaceAll();
    return built;
}

void NavigationSystem::Clear()
{
    m_world->Clear();
    m_meshScene = {};
    // Null, because the slots went away with the mesh just cleared.
    for (const Ref<NavMeshAgent>& a : m_agents)
        if (a) a->Leave(nullptr);
}

void NavigationSystem::OnSceneBuilt(Scene scene)
{
    const NavMeshSurface* surface = nullptr;
    for (GameObject* root : scene.GetRootGameObjects())
        if (!surface) surface = root->GetComponentInChildren<NavMeshSurface>();
    if (!surface) return;
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    CollectStaticGeometry(scene, vertices, indices);
    if (indices.empty())
    {
        Log::Error("NavMesh: scene '" + scene.Name() + "' has a NavMeshSurface but no static geometry");
        Clear();
        // Set after Clear, which resets the owner.
        m_meshScene = scene;
        return;
    }
    Build(vertices, indices, surface->Settings());
    // Must follow Build, which resets the owner; set earlier, the mesh would outlive its scene.
    m_meshScene = scene;
}

void NavigationSystem::CollectStaticGeometry(Scene scene, std::vector<Vector3>& vertices, std::vector<int>& indices)
{
    for (GameObject* root : scene.GetRootGameObjects())
        for (const Collider* c : root->GetComponentsInChildren<Collider>())
            if (c->IsStaticGeometry()) c->AppendWorldTriangles(vertices, indices);
}

void NavigationSystem::DropStaleMesh()
{
    // A default scene handle is not valid, so this skips meshes without an owner.
    if (m_meshScene.IsValid() && !m_meshScene.IsLoaded()) Clear();
}

void NavigationSystem::OnEndFrame() { DropStaleMesh(); }

// --- Agents ---

void NavigationSystem::Register(NavMeshAgent& agent)
{
    // Keeps a new agent from joining the mesh of a scene that is already gone.
    DropStaleMesh();
    // Listed before placing, and even without a mesh, because PlaceAll reaches only listed agents:
    // a later Build or a grown crowd then includes this one.
    m_agents.emplace_back(&agent);
    if (m_world->HasMesh())
        Place(agent, agent.JoinPosition());
    else
        Log::Warning(agent.gameObject().Name() + ": no navmesh to place the agent on");
}

void NavigationSystem::Unregister(NavMeshAgent& agent)
{
    agent.Leave(m_world.get());
    // Also sweeps out references whose agents no longer exist.
    std::erase_if(m_agents, [&](const Ref<NavMeshAgent>& a) { return !a || a.Get() == &agent; });
}

bool NavigationSystem::Place(NavMeshAgent& agent, const Vector3& position)
{
    switch (agent.Join(*m_world, position))
    {
    case NavMeshAgent::JoinResult::Joined:
        return true;
    case NavMeshAgent::JoinResult::OffMesh:
        Log::Warning(agent.gameObject().Name() + ": not close enough to the navmesh to place the agent");
        return false;
    case NavMeshAgent::JoinResult::CrowdFull:
        // A larger crowd means new slots for everyone, so success is read from the agent
        // afterwards.
        m_world->GrowCrowd();
        PlaceAll();
        return agent.IsOnNavMesh();
    }
    return false;
}

void NavigationSystem::PlaceAll()
{
    // Positions first: joining again invalidates every crowd slot.
    std::vector<std::pair<NavMeshAgent*, Vector3>> placements;
    for (const Ref<NavMeshAgent>& a : m_agents)
        if (a) placements.emplace_back(a.Get(), a->JoinPosition());
    for (auto& [agent, position] : placements) agent->Leave(nullptr);
    if (!m_world->HasMesh()) return;
    for (auto& [agent, position] : placements) Place(*agent, position);
}

void NavigationSystem::OnFrameAnimate(float dt)
{
    DropStaleMesh();
    // A paused frame has no time to simulate.
    if (!m_world->HasMesh() || dt <= 0) return;
    std::vector<NavMeshAgent*> placed;
    placed.reserve(m_agents.size());
    for (const Ref<NavMeshAgent>& a : m_agents)
        if (NavMeshAgent* agent = a.Get(); agent && agent->IsOnNavMesh()) placed.push_back(agent);
    if (placed.empty()) return;
    // The crowd weighs agents against each other, so each one's position and speed must be in
    // before the shared step.
    for (NavMeshAgent* agent : placed) agent->BeforeCrowdUpdate(*m_world);
    m_world->Crowd().update(dt, nullptr);
    for (NavMeshAgent* agent : placed) agent->AfterCrowdUpdate(*m_world, dt);
}
std::span<const Phase> NavigationSystem::Phases() const
{
    // Run has a case for each phase listed here; a new phase needs both.
    static constexpr Phase kPhases[] = {Phase::Navigation, Phase::NavigationUpkeep};
    return kPhases;
}

void NavigationSystem::Run(Phase phase)
{
    switch (phase)
    {
    case Phase::Navigation: OnFrameAnimate(Time::DeltaTime()); break;
    case Phase::NavigationUpkeep: OnEndFrame(); break;
    default: break;
    }
}
} // namespace platform
