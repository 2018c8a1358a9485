#pragma once
// A static triangle mesh (the city): never convex, never part of a moving body's shape.
#include "platform/physics/Collider.h"

#include <memory>

namespace platform
{
class MeshCollider final : public Collider
{
public:
    MeshCollider() = default;
    /// Replaces the triangles, in the transform's local space. Rejects (with a logged error, keeping
    /// no triangles) an index count that is not a multiple of 3 or an index out of range.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    size_t TriangleCount() const { return m_mesh ? m_mesh->indices.size() / 3 : 0; }

    Vector3 ClosestPoint(const Vector3& point) const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    /// Triangle data shared with the Bullet shapes built from it.
    struct Data
    {
        std::vector<Vector3> vertices;
        std::vector<int> indices;
    };

private:
    std::unique_ptr<detail::Shape> BuildShape(const Vector3& scale) const override;

    std::shared_ptr<const Data> m_mesh;
};
} // namespace platform
