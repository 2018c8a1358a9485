#pragma once
// What the UI hands the 2D layer each frame: coloured, optionally textured quads in screen pixels.
#include "platform/render/Canvas2D.h"

#include <array>
#include <memory>
#include <vector>

namespace platform
{
class Texture;

/// Drawn as the triangles (0, 1, 2) and (0, 2, 3); a triangle repeats its last corner.
/// Positions are screen pixels (origin bottom-left, +Y up) once in a UIDrawList, local rect
/// coordinates while a graphic builds them.
struct UIQuad
{
    std::array<Vertex2D, 4> v;
    /// Empty: flat colour.
    std::shared_ptr<Texture> texture;
};

/// Quads in drawing order (back to front).
class UIDrawList
{
public:
    void Clear() { m_quads.clear(); }
    void Add(UIQuad&& q) { m_quads.push_back(std::move(q)); }
    const std::vector<UIQuad>& Quads() const { return m_quads; }
    size_t Size() const { return m_quads.size(); }
    /// Sends the quads to the 2D layer, in order.
    void Submit() const;

private:
    std::vector<UIQuad> m_quads;
};
} // namespace platform
