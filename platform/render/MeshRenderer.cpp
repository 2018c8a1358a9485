/*
 * Keeps the component in the renderer's list while enabled and computes its world box at the
 * drawing pose, from a zero-sized box without a mesh.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/Renderer.h"
#include "platform/render/detail/SceneLists.h"
#include "platform/runtime/Transform.h"

namespace platform
{
Bounds MeshRenderer::WorldBounds() const
{
    return TransformBounds(mesh ? mesh->bounds() : Bounds{}, transform().RenderMatrix());
}

void MeshRenderer::OnEnable()
{
    Renderer::Get().Lists().renderers.Add(this);
}
void MeshRenderer::OnDisable()
{
    Renderer::Get().Lists().renderers.Remove(this);
}
} // namespace platform
