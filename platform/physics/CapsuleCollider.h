#pragma once
// A capsule along one local axis: a cylinder with hemispherical caps.
#include "platform/physics/Collider.h"

namespace platform
{
class CapsuleCollider final : public Collider
{
public:
    CapsuleCollider() = default;
    /// [Units: m] In the transform's local space.
    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center);
    /// [Units: m] [Limit: >= 0]
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    /// Total height including both caps; below 2 x radius the capsule is a sphere. [Units: m]
    float Height() const { return m_height; }
    void SetHeight(float height);
    /// Local axis of the capsule: 0 = X, 1 = Y, 2 = Z.
    int Direction() const { return m_direction; }
    void SetDirection(int axis);

    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

private:
    std::unique_ptr<detail::Shape> BuildShape(const Vector3& scale) const override;
    /// World radius and half distance between the cap centres for a world scale.
    void ScaledDims(const Vector3& scale, float& radius, float& halfSegment) const;

    Vector3 m_center{0};
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};
} // namespace platform
