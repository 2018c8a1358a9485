/*
 * Adds the light to the renderer's list when enabled and removes it when disabled.
 */
#include "platform/render/Light.h"

#include "platform/render/Renderer.h"
#include "platform/render/detail/SceneLists.h"

namespace platform
{
void Light::OnEnable()
{
    Renderer::Get().Lists().lights.Add(this);
}
void Light::OnDisable()
{
    Renderer::Get().Lists().lights.Remove(this);
}
} // namespace platform
