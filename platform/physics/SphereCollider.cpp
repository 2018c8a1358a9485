/*
 * Builds a Bullet sphere and a triangle version of it from one centre and radius. Both apply scale
 * alike, so they describe the same sphere; each setter reports the change.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/detail/Geometry.h"
#include "platform/physics/detail/World.h"

namespace platform
{
namespace
{
float MaxAxis(const Vector3& v)
{
    return std::max({v.x, v.y, v.z});
}
} // namespace

void SphereCollider::SetCenter(const Vector3& center)
{
    m_center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius)
{
    m_radius = std::max(radius, 0.0f);
    ShapeChanged();
}

std::unique_ptr<detail::Shape> SphereCollider::BuildShape(const Vector3& scale) const
{
    auto s = std::make_unique<detail::Shape>();
    // Radius 0.5 under scale (1, 2, 3) becomes 1.5, while the centre scales per axis.
    s->shape = std::make_unique<btSphereShape>(m_radius * MaxAxis(scale));
    s->center = detail::ToBt(m_center * scale);
    return s;
}

void SphereCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const
{
    Vector3 scale;
    const Matrix4 frame = ShapeFrame(&scale);
    // A capsule with no straight part is a sphere, so the axis chosen doesn't matter to its form.
    detail::AppendCapsule(frame, m_center * scale, m_radius * MaxAxis(scale), 0, 1, vertices, indices);
}
} // namespace platform
