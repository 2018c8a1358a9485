/*
 * Local radius, height and axis are turned into world sizes by ScaledDims, which feeds both the
 * Bullet shape and the appended triangles, so the two agree. Setters that accept a value pass
 * through ShapeChanged to have the shape rebuilt.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/physics/detail/Geometry.h"
#include "platform/physics/detail/World.h"
#include "platform/runtime/Log.h"

namespace platform
{
void CapsuleCollider::SetCenter(const Vector3& center)
{
    m_center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius)
{
    m_radius = std::max(radius, 0.0f);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    m_height = std::max(height, 0.0f);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis)
{
    // The axis indexes the scale vector in ScaledDims, so a value outside 0 to 2 is refused and
    // the old axis stays.
    if (axis < 0 || axis > 2)
    {
        Log::Error("CapsuleCollider direction must be 0 (X), 1 (Y) or 2 (Z), got " + std::to_string(axis));
        return;
    }
    m_direction = axis;
    ShapeChanged();
}

void CapsuleCollider::ScaledDims(const Vector3& scale, float& radius, float& halfSegment) const
{
    const float along = scale[m_direction];
    // A capsule stays round, so the larger cross scale wins. Radius 0.5, height 2, axis Y and
    // scale (1, 3, 2) give radius 1 and half segment 3 - 1 = 2.
    const float across = std::max(scale[(m_direction + 1) % 3], scale[(m_direction + 2) % 3]);
    radius = m_radius * across;
    halfSegment = std::max(0.0f, m_height * along * 0.5f - radius);
}

std::unique_ptr<detail::Shape> CapsuleCollider::BuildShape(const Vector3& scale) const
{
    float radius, halfSegment;
    ScaledDims(scale, radius, halfSegment);
    auto s = std::make_unique<detail::Shape>();
    // Bullet's capsule height is the distance between the cap centres, so the caps are left out.
    if (m_direction == 0)
        s->shape = std::make_unique<btCapsuleShapeX>(radius, 2 * halfSegment);
    else if (m_direction == 2)
        s->shape = std::make_unique<btCapsuleShapeZ>(radius, 2 * halfSegment);
    else
        s->shape = std::make_unique<btCapsuleShape>(radius, 2 * halfSegment);
    s->center = detail::ToBt(m_center * scale);
    return s;
}

void CapsuleCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const
{
    Vector3 scale;
    const Matrix4 frame = ShapeFrame(&scale);
    float radius, halfSegment;
    ScaledDims(scale, radius, halfSegment);
    detail::AppendCapsule(frame, m_center * scale, radius, halfSegment, m_direction, vertices, indices);
}
} // namespace platform
