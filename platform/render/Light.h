#pragma once
// The scene's directional light (sun): shines along its transform's forward (+Z) direction.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace platform
{
/// The first active light (in enable order) lights the scene; others are ignored.
class Light : public Component
{
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    /// Multiplies the colour. [Limit: >= 0]
    float intensity = 1.0f;
    bool shadows = true;
    /// 0: shadows invisible, 1: shadowed areas get ambient light only. [Limit: 0-1]
    float shadowStrength = 0.85f;
    /// Offset along the surface normal against shadow acne. [Units: m]
    float shadowNormalBias = 0.04f;

    void OnEnable() override;
    void OnDisable() override;
};
} // namespace platform
