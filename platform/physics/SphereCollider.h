#pragma once
// A sphere; under non-uniform scale its radius follows the largest axis.
#include "platform/physics/Collider.h"

namespace platform
{
class SphereCollider final : public Collider
{
public:
    SphereCollider() = default;
    /// [Units: m] In the transform's local space.
    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center);
    /// [Units: m] [Limit: >= 0]
    float Radius() const { return m_radius; }
    void SetRadius(float radius);

    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

private:
    std::unique_ptr<detail::Shape> BuildShape(const Vector3& scale) const override;

    Vector3 m_center{0};
    float m_radius = 0.5f;
};
} // namespace platform
