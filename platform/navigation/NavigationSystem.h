#pragma once
// The engine's navigation hooks: bakes the navmesh when a scene with a NavMeshSurface loads and
// moves every agent once a frame, after Update and routines and before frame-mode animators
// and LateUpdate (so LateUpdate sees this frame's agent positions).
#include "platform/navigation/NavMesh.h"
#include "platform/runtime/Engine.h"

#include <memory>
#include <vector>

namespace platform
{
class NavMeshAgent;
namespace detail
{
class NavWorld;
}

class NavigationSystem final : public EngineSystem
{
public:
    NavigationSystem();
    ~NavigationSystem() override;

    /// Before animation systems, so animators see this frame's agent positions.
    std::span<const Phase> Phases() const override;
    void Run(Phase phase) override;
    void OnSceneBuilt(Scene scene) override;
    void OnFrameAnimate(float dt);
    void OnEndFrame();

    // --- Navmesh (see platform::NavMesh) ---
    bool Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
               const NavMeshBuildSettings& settings);
    void Clear();
    /// Module-internal: the Detour side.
    detail::NavWorld& World() { return *m_world; }

    /// Triangles of every enabled, active static-geometry collider in `scene`.
    static void CollectStaticGeometry(Scene scene, std::vector<Vector3>& vertices, std::vector<int>& indices);

private:
    friend class NavMeshAgent;
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    /// Puts `agent` on the mesh at the point nearest `position`; false when it is off the mesh.
    bool Place(NavMeshAgent& agent, const Vector3& position);
    /// The crowd was rebuilt: every agent joins again where it was.
    void PlaceAll();
    /// Drops the mesh once the scene it was baked from has been unloaded.
    void DropStaleMesh();

    std::unique_ptr<detail::NavWorld> m_world;
    std::vector<Ref<NavMeshAgent>> m_agents; // in enable order, which is the crowd's update order
    Scene m_meshScene;                       // scene the mesh was baked from; invalid for Build()
};
} // namespace platform
