#pragma once
// Marks a scene whose static geometry is baked into the navmesh when the scene loads.
#include "platform/navigation/NavMesh.h"
#include "platform/runtime/Component.h"

namespace platform
{
/// Put one in a scene's builder to bake that scene's static colliders when it loads; scenes
/// without one leave the navmesh as it is. The last loaded scene with a surface owns the mesh,
/// which goes away when that scene is unloaded.
class NavMeshSurface final : public Component
{
public:
    /// Makes sure the navigation system exists before the scene is built.
    NavMeshSurface();

    const NavMeshBuildSettings& Settings() const { return m_settings; }
    void SetSettings(const NavMeshBuildSettings& settings) { m_settings = settings; }

private:
    NavMeshBuildSettings m_settings;
};
} // namespace platform
