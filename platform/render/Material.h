#pragma once
// Surface description shared by mesh renderers (renderers with the same mesh and material draw together).
#include "platform/render/Texture.h"
#include "platform/runtime/Math.h"

#include <memory>

namespace platform
{
class Material
{
public:
    static std::shared_ptr<Material> Create(Color color = Color::White(), bool lit = true)
    {
        auto m = std::make_shared<Material>();
        m->color = color;
        m->lit = lit;
        return m;
    }

    /// Base colour; multiplies the texture and, when `vertexColors` is on, the mesh's colours.
    Color color = Color::White();
    /// Added after lighting (glowing parts); alpha unused.
    Color emission = Color::Black();
    /// Lit by the directional light and ambient light; unlit draws the base colour as is.
    bool lit = true;
    std::shared_ptr<Texture> texture;
    /// Repeats of the texture across the mesh's texture coordinates.
    Vector2 textureScale{1, 1};
    /// Blended by alpha, drawn after opaque surfaces, far to near, without writing depth.
    bool transparent = false;
    bool vertexColors = false;
    /// Draws back faces too (thin walls, leaves, planes seen from below).
    bool doubleSided = false;
    /// Distance fog tints it; off for what stands beyond the fog, such as a sky.
    bool fog = true;
    /// Above zero: a grid of glass windows over the vertical faces of a box, with floors about
    /// `windowSize.y` high and bays about `windowSize.x` wide fitted to each box's own size, so
    /// the windows keep their shape on every building. [Units: m]
    Vector2 windowSize{0, 0};
};
} // namespace platform
