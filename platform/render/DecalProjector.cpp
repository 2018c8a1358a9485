/*
 * Keeps the projector in the renderer's decal list, by pointer, from OnEnable until OnDisable.
 */
#include "platform/render/DecalProjector.h"

#include "platform/render/Renderer.h"
#include "platform/render/detail/SceneLists.h"

namespace platform
{
void DecalProjector::OnEnable()
{
    Renderer::Get().Lists().decals.Add(this);
}
void DecalProjector::OnDisable()
{
    Renderer::Get().Lists().decals.Remove(this);
}
} // namespace platform
