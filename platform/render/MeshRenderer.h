#pragma once
// Draws a mesh with a material at its transform's drawing pose.
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/runtime/Component.h"

#include <memory>

namespace platform
{
/// Disabled (or on an inactive object) it is not drawn. Renderers sharing mesh and material are drawn
/// instanced, in one call per pass.
class MeshRenderer : public Component
{
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
        : mesh(std::move(m)), material(std::move(mat))
    {
    }

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    bool castShadows = true;
    bool receiveShadows = true;

    /// World-space box around the mesh at the drawing pose.
    Bounds WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;
};
} // namespace platform
