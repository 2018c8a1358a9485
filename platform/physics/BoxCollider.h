#pragma once
// An oriented box.
#include "platform/physics/Collider.h"

namespace platform
{
class BoxCollider final : public Collider
{
public:
    BoxCollider() = default;
    /// [Units: m] In the transform's local space.
    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center);
    /// Full edge lengths. [Units: m] [Limit: >= 0]
    const Vector3& Size() const { return m_size; }
    void SetSize(const Vector3& size);

    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

private:
    std::unique_ptr<detail::Shape> BuildShape(const Vector3& scale) const override;

    Vector3 m_center{0};
    Vector3 m_size{1};
};
} // namespace platform
