#pragma once
// Scene-wide lighting: ambient light, distance fog, shadow distance.
#include "platform/runtime/Math.h"

namespace platform
{
enum class FogMode
{
    /// Fades from none at the start distance to full at the end distance.
    Linear,
    /// exp(-density x distance).
    Exponential,
    /// exp(-(density x distance)^2).
    ExponentialSquared
};

/// Kept for the engine's lifetime (scene loads leave them as they are: a scene's builder sets its own).
namespace RenderSettings
{
/// Light every lit surface receives regardless of the sun.
Color AmbientLight();
void SetAmbientLight(const Color& color);
bool Fog();
void SetFog(bool enabled);
Color FogColor();
void SetFogColor(const Color& color);
FogMode GetFogMode();
void SetFogMode(FogMode mode);
/// [Limit: >= 0]
float FogDensity();
void SetFogDensity(float density);
/// [Units: m]
float FogStartDistance();
void SetFogStartDistance(float metres);
/// [Units: m]
float FogEndDistance();
void SetFogEndDistance(float metres);
/// Distance from the camera up to which shadows are drawn. [Units: m] [Limit: > 0]
float ShadowDistance();
void SetShadowDistance(float metres);
} // namespace RenderSettings
} // namespace platform
