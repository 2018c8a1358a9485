#pragma once
// Triangle meshes kept on the CPU (physics colliders and the navmesh reuse them) and drawn by the renderer.
#include "platform/runtime/Math.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform
{
/// Axis-aligned box in a mesh's own space.
struct Bounds
{
    Vector3 min{0};
    Vector3 max{0};
    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Size() const { return max - min; }
};

/// The world-space box around `local` transformed by `m`.
Bounds TransformBounds(const Bounds& local, const Matrix4& m);

/// An immutable indexed triangle list. Front faces wind clockwise seen from outside, as the engine's
/// left-handed space expects; every factory also gives unit normals and texture coordinates.
class Mesh
{
public:
    // --- Factories (centred on the origin unless told otherwise) ---
    /// [Units: m]
    static std::shared_ptr<Mesh> Box(Vector3 size = {1, 1, 1});
    /// [Limit: segments >= 3] Longitude segments; latitude rings are half as many.
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16);
    /// Upright along Y; `height` is the total height including both caps (at least 2 x radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12);
    /// Upright along Y, capped.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 16);
    /// Horizontal quad in X/Z facing +Y.
    static std::shared_ptr<Mesh> Plane(Vector2 size = {10, 10});
    /// A prism: the simple polygon `outline` (points (x, z), either winding, concave allowed) from y = 0
    /// up to y = `height`. Texture coordinates are in metres so materials tile per metre.
    static std::shared_ptr<Mesh> Extrude(std::span<const Vector2> outline, float height);
    /// Arbitrary triangles. Missing normals are computed (smooth over shared vertices); missing colours
    /// are white. Throws std::invalid_argument on out-of-range indices or mismatched array sizes.
    static std::shared_ptr<Mesh> FromTriangles(std::vector<Vector3> vertices, std::vector<uint32_t> indices,
                                               std::vector<Vector3> normals = {},
                                               std::vector<Color> colors = {}, std::vector<Vector2> uvs = {});

    Mesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices, std::vector<Vector3> normals,
         std::vector<Color> colors, std::vector<Vector2> uvs);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // --- CPU data ---
    const std::vector<Vector3>& vertices() const { return m_vertices; }
    const std::vector<uint32_t>& indices() const { return m_indices; }
    const std::vector<Vector3>& normals() const { return m_normals; }
    /// Empty when the mesh has no vertex colours.
    const std::vector<Color>& colors() const { return m_colors; }
    const std::vector<Vector2>& uvs() const { return m_uvs; }
    const Bounds& bounds() const { return m_bounds; }
    size_t TriangleCount() const { return m_indices.size() / 3; }

    /// Unique for the process's lifetime (GPU buffers are keyed on it).
    uint64_t Id() const { return m_id; }

private:
    std::vector<Vector3> m_vertices;
    std::vector<uint32_t> m_indices;
    std::vector<Vector3> m_normals;
    std::vector<Color> m_colors;
    std::vector<Vector2> m_uvs;
    Bounds m_bounds;
    uint64_t m_id;
};
} // namespace platform
