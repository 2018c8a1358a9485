/*
 * Builds triangle meshes from raw arrays or as boxes, spheres, capsules, cylinders, planes and
 * extruded outlines. The shape functions fill a Builder, whose Build moves the arrays into the
 * Mesh constructor. That constructor is the common gate: it validates the arrays, fills in missing
 * normals and texture coordinates and computes the bounds. Round shapes share Revolve, and Extrude
 * gets its caps from Triangulate. Each mesh takes a unique id, which the destructor passes on to
 * release its GPU buffers.
 */
#include "platform/render/Mesh.h"

#include "platform/render/detail/GpuRelease.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace platform
{
namespace
{
std::atomic<uint64_t> g_nextMeshId{1};

// Collects vertices and triangles; every triangle is turned to face along its vertices' normals, so the
// shape code only has to get positions and normals right.
struct Builder
{
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;

    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv)
    {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }

    void Triangle(uint32_t a, uint32_t b, uint32_t c)
    {
        // The cross product's length is twice the triangle's area, and its direction tells which
        // way the winding a, b, c faces.
        const Vector3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (glm::dot(face, face) < 1e-14f) return; // degenerate (sphere poles)
        // Swapping two corners reverses the facing. This lets callers pass corners in either
        // direction, as long as the normals are already stored.
        if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }

    // The corners must follow the perimeter, since both triangles share the diagonal a-c. Where a
    // row shrinks to a pole, one triangle is dropped and the other closes the surface.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
    {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    std::shared_ptr<Mesh> Build()
    {
        // Moves the arrays out, so this is the last call on a Builder.
        return std::make_shared<Mesh>(std::move(positions), std::move(indices), std::move(normals),
                                      std::vector<Color>{}, std::move(uvs));
    }
};

// Rows of a surface of revolution about Y: each row is a ring at height y with radius r; normals given.
struct Row
{
    float y, radius;
    Vector2 normal; // (horizontal, vertical) components
    float v;
};

// Sweeps the rows into rings and joins each ring to the next. Rows must be listed in order along
// the profile; the ends stay open unless their radius is 0.
void Revolve(Builder& b, const std::vector<Row>& rows, int segments)
{
    const uint32_t first = static_cast<uint32_t>(b.positions.size());
    for (const Row& row : rows)
    {
        // One vertex more than there are segments: the last repeats the first one's position with
        // u = 1 instead of 0, so the texture doesn't run backwards across the seam.
        for (int j = 0; j <= segments; ++j)
        {
            const float phi =
                2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(segments);
            const float c = std::cos(phi), s = std::sin(phi);
            b.Vertex({row.radius * c, row.y, row.radius * s},
                     glm::normalize(Vector3(row.normal.x * c, row.normal.y, row.normal.x * s)),
                     {static_cast<float>(j) / static_cast<float>(segments), row.v});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i + 1 < rows.size(); ++i)
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j)
        {
            // a and c are the same column in neighbouring rings. With 4 segments the stride is 5,
            // so from first = 0, i = 1 and j = 2 give a = 7 and c = 12, and the quad 7, 8, 13, 12.
            const uint32_t a = first + i * stride + j, c = first + (i + 1) * stride + j;
            b.Quad(a, a + 1, c + 1, c);
        }
}

// A fan around a centre vertex. It has its own rim vertices because a cap's normal differs from
// the side's, which keeps the edge sharp.
void Disc(Builder& b, float y, float radius, float normalY, int segments)
{
    const uint32_t centre = b.Vertex({0, y, 0}, {0, normalY, 0}, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(b.positions.size());
    for (int j = 0; j <= segments; ++j)
    {
        const float phi =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(segments);
        const float c = std::cos(phi), s = std::sin(phi);
        b.Vertex({radius * c, y, radius * s}, {0, normalY, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j)
        b.Triangle(centre, first + j, first + j + 1);
}

// Positive when b lies counter-clockwise from a, and twice the signed area of the triangle they
// span.
float Cross2(const Vector2& a, const Vector2& b)
{
    return a.x * b.y - a.y * b.x;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so an ear touching another
// corner is refused.
bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c)
{
    const float d1 = Cross2(b - a, p - a), d2 = Cross2(c - b, p - b), d3 = Cross2(a - c, p - c);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// Ear clipping of a counter-clockwise simple polygon; returns index triples into `poly`.
std::vector<uint32_t> Triangulate(const std::vector<Vector2>& poly)
{
    std::vector<uint32_t> out;
    std::vector<uint32_t> ring(poly.size());
    for (uint32_t i = 0; i < ring.size(); ++i)
        ring[i] = i;
    // Each pass removes one corner or ends the loop, so the guard is only a backstop. A convex
    // pentagon takes two passes, and the remaining three corners make its third triangle.
    size_t guard = 0;
    while (ring.size() > 3 && guard++ < poly.size() * poly.size())
    {
        bool clipped = false;
        for (size_t i = 0; i < ring.size(); ++i)
        {
            // Adding the size before subtracting keeps the unsigned index from wrapping: for i = 0
            // in a ring of 5, (0 + 5 - 1) % 5 is 4.
            const uint32_t ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i],
                           ic = ring[(i + 1) % ring.size()];
            const Vector2 &a = poly[ia], &b = poly[ib], &c = poly[ic];
            if (Cross2(b - a, c - b) <= 0) continue; // reflex or flat corner
            bool empty = true;
            // An ear can be cut only if no other remaining corner lies in it; otherwise the
            // triangle would cover ground outside the outline.
            for (uint32_t other : ring)
                if (other != ia && other != ib && other != ic && InTriangle(poly[other], a, b, c))
                {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break; // self-intersecting outline: keep what was clipped
    }
    if (ring.size() == 3) out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}
} // namespace

Bounds TransformBounds(const Bounds& local, const Matrix4& m)
{
    // Arvo: the centre moves with the matrix, the half sizes add up through its absolute entries.
    const Vector3 c = Vector3(m * Vector4(local.Center(), 1));
    // Without the absolute values, terms of opposite sign would cancel and the box would come out
    // too small. Half sizes (1, 1, 1) turned 45 degrees about Y become about (1.414, 1, 1.414).
    const Vector3 h = local.Size() * 0.5f;
    Vector3 e(0);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            e[row] += std::abs(m[col][row]) * h[col];
    return {c - e, c + e};
}

Mesh::Mesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices, std::vector<Vector3> normals,
           std::vector<Color> colors, std::vector<Vector2> uvs)
    : m_vertices(std::move(vertices)), m_indices(std::move(indices)), m_normals(std::move(normals)),
      m_colors(std::move(colors)), m_uvs(std::move(uvs)), m_id(g_nextMeshId++)
{
    // The checks read the members, since the parameters have been moved from. Index range is
    // checked before the normals are derived, because that loop uses the indices unchecked. Empty
    // normals, colours and uvs are accepted.
    const size_t n = m_vertices.size();
    if (m_indices.size() % 3 != 0) throw std::invalid_argument("Mesh: index count is not a multiple of 3");
    for (uint32_t i : m_indices)
        if (i >= n) throw std::invalid_argument("Mesh: index " + std::to_string(i) + " out of range");
    if (!m_normals.empty() && m_normals.size() != n)
        throw std::invalid_argument("Mesh: normals do not match vertices");
    if (!m_colors.empty() && m_colors.size() != n)
        throw std::invalid_argument("Mesh: colours do not match vertices");
    if (!m_uvs.empty() && m_uvs.size() != n) throw std::invalid_argument("Mesh: uvs do not match vertices");

    if (m_normals.empty())
    {
        m_normals.assign(n, Vector3(0));
        for (size_t t = 0; t + 2 < m_indices.size(); t += 3)
        {
            const uint32_t a = m_indices[t], b = m_indices[t + 1], c = m_indices[t + 2];
            // Left unnormalised, so larger triangles weigh more in the normal of a shared vertex.
            const Vector3 face = glm::cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
            m_normals[a] += face;
            m_normals[b] += face;
            m_normals[c] += face;
        }
        // A vertex used by no triangle, or whose faces cancel out, gets an upward normal instead
        // of a division by zero.
        for (Vector3& v : m_normals)
            v = glm::dot(v, v) > 0 ? glm::normalize(v) : Vector3(0, 1, 0);
    }
    if (m_uvs.empty()) m_uvs.assign(n, Vector2(0));

    if (n > 0)
    {
        // Starts from a real vertex, because starting from zero would stretch the box to the
        // origin. A mesh without vertices keeps its default bounds.
        m_bounds.min = m_bounds.max = m_vertices[0];
        for (const Vector3& v : m_vertices)
        {
            m_bounds.min = glm::min(m_bounds.min, v);
            m_bounds.max = glm::max(m_bounds.max, v);
        }
    }
}

Mesh::~Mesh()
{
    detail::ReleaseMeshBuffers(m_id);
}

std::shared_ptr<Mesh> Mesh::FromTriangles(std::vector<Vector3> vertices, std::vector<uint32_t> indices,
                                          std::vector<Vector3> normals, std::vector<Color> colors,
                                          std::vector<Vector2> uvs)
{
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices), std::move(normals),
                                  std::move(colors), std::move(uvs));
}

std::shared_ptr<Mesh> Mesh::Box(Vector3 size)
{
    Builder b;
    const Vector3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes.
    const Vector3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces)
    {
        const Vector3 n = f[0], u = f[1], v = f[2];
        // Four vertices per face, 24 in all, because corners shared between faces would need three
        // normals at once.
        uint32_t idx[4];
        const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        // The corner is found on a box reaching from -1 to 1 and then scaled per axis. For size
        // (2, 4, 6) the first corner of the +X face is (1, -1, -1) * (1, 2, 3) = (1, -2, -3).
        for (int k = 0; k < 4; ++k)
            idx[k] = b.Vertex((n + u * corners[k].x + v * corners[k].y) * h, n,
                              {corners[k].x * 0.5f + 0.5f, corners[k].y * 0.5f + 0.5f});
        b.Quad(idx[0], idx[1], idx[2], idx[3]);
    }
    return b.Build();
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments)
{
    segments = std::max(3, segments);
    // Half as many rings as segments, since theta covers half a turn: 16 segments give 8 rings and
    // 9 rows.
    const int rings = std::max(2, segments / 2);
    std::vector<Row> rows;
    for (int i = 0; i <= rings; ++i)
    {
        // Runs from the top pole to the bottom one, so v falls from 1 to 0.
        const float theta = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(rings);
        rows.push_back({radius * std::cos(theta),
                        radius * std::sin(theta),
                        {std::sin(theta), std::cos(theta)},
                        1.0f - static_cast<float>(i) / static_cast<float>(rings)});
    }
    Builder b;
    Revolve(b, rows, segments);
    return b.Build();
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments)
{
    segments = std::max(3, segments);
    // Two caps need at least twice the radius; this keeps half from going negative and the caps
    // from crossing.
    height = std::max(height, 2 * radius);
    const float half = height * 0.5f - radius; // centre of each cap
    const int capRings = std::max(2, segments / 4);
    std::vector<Row> rows;
    // v follows the height rather than the angle, so the texture isn't stretched between caps and
    // wall. With radius 0.5 and height 2, the upper cap's rim at y = 0.5 gets v = 0.75.
    auto add = [&](float theta, float offset)
    {
        const float y = offset + radius * std::cos(theta);
        rows.push_back({y, radius * std::sin(theta), {std::sin(theta), std::cos(theta)}, y / height + 0.5f});
    };
    for (int i = 0; i <= capRings; ++i)
        add(0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(capRings), half);
    // The lower cap repeats the equator row at its own offset, and the strip between the two
    // equators is the straight wall. At the minimum height they coincide and Triangle drops the
    // strip.
    for (int i = 0; i <= capRings; ++i)
        add(0.5f * std::numbers::pi_v<float> * (1.0f + static_cast<float>(i) / static_cast<float>(capRings)),
            -half);
    Builder b;
    Revolve(b, rows, segments);
    return b.Build();
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments)
{
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    Builder b;
    // Both rows have horizontal normals, so the wall shades round while the discs stay flat.
    Revolve(b, {{h, radius, {1, 0}, 1}, {-h, radius, {1, 0}, 0}}, segments);
    Disc(b, h, radius, 1, segments);
    Disc(b, -h, radius, -1, segments);
    return b.Build();
}

std::shared_ptr<Mesh> Mesh::Plane(Vector2 size)
{
    Builder b;
    const Vector2 h = size * 0.5f;
    const uint32_t a = b.Vertex({-h.x, 0, -h.y}, {0, 1, 0}, {0, 0});
    const uint32_t c = b.Vertex({h.x, 0, -h.y}, {0, 1, 0}, {1, 0});
    const uint32_t d = b.Vertex({h.x, 0, h.y}, {0, 1, 0}, {1, 1});
    const uint32_t e = b.Vertex({-h.x, 0, h.y}, {0, 1, 0}, {0, 1});
    b.Quad(a, c, d, e);
    return b.Build();
}

std::shared_ptr<Mesh> Mesh::Extrude(std::span<const Vector2> outline, float height)
{
    std::vector<Vector2> poly(outline.begin(), outline.end());
    // Accepts an outline that repeats its first point at the end; the duplicate would add an edge
    // of zero length.
    if (poly.size() >= 2 && poly.front() == poly.back()) poly.pop_back();
    if (poly.size() < 3) throw std::invalid_argument("Mesh::Extrude needs at least 3 points");
    float area = 0;
    // Sums to twice the signed area. A negative total means clockwise, and both Triangulate and
    // the outward wall normals need counter-clockwise.
    for (size_t i = 0; i < poly.size(); ++i)
        area += Cross2(poly[i], poly[(i + 1) % poly.size()]);
    if (area < 0) std::reverse(poly.begin(), poly.end());

    Builder b;
    const std::vector<uint32_t> caps = Triangulate(poly);
    // Both caps use the same triples, and Triangle reverses the bottom ones to match their
    // downward normal. The top is recognised by y > 0, so height is expected to be positive.
    for (float y : {height, 0.0f})
    {
        const Vector3 n(0, y > 0 ? 1.0f : -1.0f, 0);
        const uint32_t first = static_cast<uint32_t>(b.positions.size());
        for (const Vector2& p : poly)
            b.Vertex({p.x, y, p.y}, n, p);
        for (size_t t = 0; t + 2 < caps.size(); t += 3)
            b.Triangle(first + caps[t], first + caps[t + 1], first + caps[t + 2]);
    }
    float along = 0;
    for (size_t i = 0; i < poly.size(); ++i)
    {
        // The last edge wraps round to the first point. An edge along (1, 0) gets the normal (0,
        // 0, -1), away from the interior.
        const Vector2 p = poly[i], q = poly[(i + 1) % poly.size()];
        const Vector2 edge = q - p;
        const float len = glm::length(edge);
        if (len < 1e-6f) continue;
        // Counter-clockwise outline: the outside is to the right of each edge.
        const Vector3 n = glm::normalize(Vector3(edge.y, 0, -edge.x));
        const uint32_t a = b.Vertex({p.x, 0, p.y}, n, {along, 0});
        const uint32_t c = b.Vertex({q.x, 0, q.y}, n, {along + len, 0});
        const uint32_t d = b.Vertex({q.x, height, q.y}, n, {along + len, height});
        const uint32_t e = b.Vertex({p.x, height, p.y}, n, {along, height});
        b.Quad(a, c, d, e);
        // Carries u on round the walls in outline units: after an edge of length 3, the next wall
        // starts at u = 3.
        along += len;
    }
    return b.Build();
}
} // namespace platform
