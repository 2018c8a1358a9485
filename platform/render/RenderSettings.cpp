/*
 * Reads and writes the one LightingSettings held in the running renderer's frame queues. Getters
 * hand back copies, and DrawListBuilder::Build copies the values into the draw list, so a change
 * shows from the next list built.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/Renderer.h"
#include "platform/render/detail/FrameQueues.h"

#include <algorithm>

namespace platform::RenderSettings
{
namespace
{
detail::LightingSettings& S()
{
    return Renderer::Get().Queues().lighting;
}
} // namespace

Color AmbientLight()
{
    return S().ambient;
}
void SetAmbientLight(const Color& color)
{
    S().ambient = color;
}
bool Fog()
{
    return S().fog;
}
void SetFog(bool enabled)
{
    S().fog = enabled;
}
Color FogColor()
{
    return S().fogColor;
}
void SetFogColor(const Color& color)
{
    S().fogColor = color;
}
FogMode GetFogMode()
{
    return S().fogMode;
}
void SetFogMode(FogMode mode)
{
    S().fogMode = mode;
}
float FogDensity()
{
    return S().fogDensity;
}
void SetFogDensity(float density)
{
    // A negative density is stored as 0.
    S().fogDensity = std::max(0.0f, density);
}
float FogStartDistance()
{
    return S().fogStart;
}
void SetFogStartDistance(float metres)
{
    S().fogStart = metres;
}
float FogEndDistance()
{
    return S().fogEnd;
}
void SetFogEndDistance(float metres)
{
    S().fogEnd = metres;
}
float ShadowDistance()
{
    return S().shadowDistance;
}
void SetShadowDistance(float metres)
{
    // 0 is stored as 1; FitShadow still gives no shadows when this does not reach past a camera's
    // near clip.
    S().shadowDistance = std::max(1.0f, metres);
}
} // namespace platform::RenderSettings
