#include "platform/physics/BoxCollider.h"

#include "platform/physics/detail/World.h"

namespace platform
{
void BoxCollider::SetCenter(const Vector3& center)
{
    m_center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size)
{
    m_size = glm::max(size, Vector3(0));
    ShapeChanged();
}

std::unique_ptr<detail::Shape> BoxCollider::BuildShape(const Vector3& scale) const
{
    // Bullet needs some thickness; a flat box stays a millimetre thick.
    const Vector3 half = glm::max(m_size * scale * 0.5f, Vector3(0.0005f));
    auto s = std::make_unique<detail::Shape>();
    s->shape = std::make_unique<btBoxShape>(detail::ToBt(half));
    s->center = detail::ToBt(m_center * scale);
    return s;
}

void BoxCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const
{
    Vector3 scale;
    const Matrix4 frame = ShapeFrame(&scale);
    const Vector3 c = m_center * scale, h = m_size * scale * 0.5f;
    const int base = static_cast<int>(vertices.size());
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
    for (int i = 0; i < 8; ++i)
    {
        const Vector3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        vertices.push_back(Vector3(frame * Vector4(c + h * sign, 1)));
    }
    // Faces -X, +X, -Y, +Y, -Z, +Z; each quad (a, b, c, d) turns outwards.
    static constexpr int kQuads[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& q : kQuads)
        indices.insert(indices.end(),
                       {base + q[0], base + q[1], base + q[2], base + q[0], base + q[2], base + q[3]});
}
} // namespace platform
