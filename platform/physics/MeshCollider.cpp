/*
 * Holds checked, immutable triangle data and turns it into a Bullet tree shape, a closest-point
 * answer or world-space triangles. SetMesh swaps the data and reports the change, and BuildShape
 * then shares that data with the shape it makes. ClosestPoint needs a current shape, while
 * AppendWorldTriangles reads the data directly.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/physics/detail/Geometry.h"
#include "platform/physics/detail/World.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <limits>

namespace platform
{
// BuildShape passes the address of the first x and a stride of sizeof(Vector3), so padding or a
// double btScalar would make Bullet read wrong coordinates.
static_assert(sizeof(Vector3) == 3 * sizeof(btScalar), "Bullet reads the vertices in place");

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices)
{
    const auto bad = [&](const std::string& why)
    {
        Log::Error("MeshCollider on '" + Name() + "': " + why + "; the mesh is ignored");
        m_mesh.reset();
        ShapeChanged();
    };
    if (indices.size() % 3 != 0)
        return bad("index count " + std::to_string(indices.size()) + " is not a multiple of 3");
    // Bullet gets raw pointers later, so an index past the vertices would read foreign memory.
    // Passing this check with any index at all also proves there is a vertex 0 for BuildShape to
    // point at.
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size())
            return bad("index " + std::to_string(i) + " is outside the " + std::to_string(vertices.size()) +
                       " vertices");
    // A new Data object replaces the old one instead of editing it, so shapes already built keep
    // reading the triangles they share.
    m_mesh = indices.empty() ? nullptr
                             : std::make_shared<const Data>(Data{std::move(vertices), std::move(indices)});
    ShapeChanged();
}

std::unique_ptr<detail::Shape> MeshCollider::BuildShape(const Vector3& scale) const
{
    if (!m_mesh) return nullptr;
    auto s = std::make_unique<detail::Shape>();
    // The tree points at the mesh interface, which points into the vectors; the shape owns all of
    // them so that none outlives what it reads.
    s->mesh = m_mesh;
    // Bullet's interface takes mutable pointers but only reads a static mesh.
    s->meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(m_mesh->indices.size() / 3), const_cast<int*>(m_mesh->indices.data()),
        static_cast<int>(3 * sizeof(int)), static_cast<int>(m_mesh->vertices.size()),
        const_cast<btScalar*>(&m_mesh->vertices[0].x), static_cast<int>(sizeof(Vector3)));
    auto bvh = std::make_unique<btBvhTriangleMeshShape>(s->meshInterface.get(), true);
    // Rebuilds the tree for the scale; unscaled meshes (the city) build it once.
    if (!detail::SameScale(scale, Vector3(1))) bvh->setLocalScaling(detail::ToBt(scale));
    s->shape = std::move(bvh);
    return s;
}

Vector3 MeshCollider::ClosestPoint(const Vector3& point) const
{
    const detail::Shape* s = CurrentShape();
    if (!s) return point;
    // The pose leaves scale out because the shape already has it as local scaling; the search runs
    // in that scaled local space.
    const btTransform pose = detail::Decompose(transform().LocalToWorldMatrix()).transform;
    const btVector3 local = pose.invXform(detail::ToBt(point));

    // Nearest triangle inside a box around the point; the box grows until it holds one.
    struct Nearest : btTriangleCallback
    {
        btVector3 query, best;
        btScalar bestDistance = std::numeric_limits<btScalar>::max();
        void processTriangle(btVector3* t, int, int) override
        {
            btTriangleShape tri(t[0], t[1], t[2]);
            // A margin would thicken the triangle and shorten the measured distance.
            tri.setMargin(0);
            btVector3 p;
            const bool outside = detail::ClosestOnConvex(tri, btTransform::getIdentity(), query, p);
            // No separating distance means the query touches the triangle, so the query itself is
            // the answer, at distance 0.
            if (!outside) p = query;
            const btScalar d = p.distance(query);
            if (d < bestDistance)
            {
                bestDistance = d;
                best = p;
            }
        }
    } nearest;
    nearest.query = local;
    const auto& mesh = *static_cast<const btConcaveShape*>(s->shape.get());
    btVector3 lo, hi;
    mesh.getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 clamped = local;
    clamped.setMax(lo);
    clamped.setMin(hi);
    // Starts at the distance to the mesh's bounds, or 0.5 when the point is in or near them: 3 m
    // above gives 3, inside gives 0.5, then 1, 2 and so on.
    btScalar reach = std::max(local.distance(clamped), btScalar(0.5));
    // No point of the bounds is farther away than this, so it limits the doubling when no triangle
    // turns up.
    const btScalar whole = (hi - lo).length() + local.distance((lo + hi) * 0.5f);
    while (nearest.bestDistance == std::numeric_limits<btScalar>::max() && reach <= 2 * whole)
    {
        const btVector3 r(reach, reach, reach);
        mesh.processAllTriangles(&nearest, local - r, local + r);
        reach *= 2;
    }
    if (nearest.bestDistance == std::numeric_limits<btScalar>::max()) return point;
    // A closer triangle than the first found must touch the sphere of that distance.
    const btVector3 r(nearest.bestDistance, nearest.bestDistance, nearest.bestDistance);
    // The first hit may sit in a corner of the box: with reach 1, a point at (0.9, 0.9, 0.9) is
    // 1.56 away, while a face 1.2 along x lies outside. Searching again with 1.56 finds it, and
    // the kept best can only improve.
    mesh.processAllTriangles(&nearest, local - r, local + r);
    return detail::FromBt(pose * nearest.best);
}

void MeshCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const
{
    if (!m_mesh) return;
    const Matrix4& world = transform().LocalToWorldMatrix();
    // Taken before the new vertices go in: with 8 already there, mesh index 0 becomes 8.
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& v : m_mesh->vertices)
        vertices.push_back(Vector3(world * Vector4(v, 1)));
    for (int i : m_mesh->indices)
        indices.push_back(base + i);
}
} // namespace platform
