#pragma once
// Paints a texture or colour onto the surfaces below it (view cones, target rings, scorch marks).
#include "platform/render/Texture.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <memory>

namespace platform
{
/// Projects straight down its transform's -Y axis onto every opaque surface inside a box centred on
/// the transform: `size.x` across (texture u along +X), `size.z` along (texture v along +Z) and
/// `size.y` of depth (half above, half below). Surfaces facing away from the projector's up fade out,
/// so walls and legs inside the box stay clean.
class DecalProjector : public Component
{
public:
    /// Without a texture the decal is a plain colour over its whole footprint.
    std::shared_ptr<Texture> texture;
    Color color = Color::White();
    /// [Units: m]
    Vector3 size{1, 1, 1};
    /// Opacity multiplier. [Limit: 0-1]
    float fade = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
};
} // namespace platform
