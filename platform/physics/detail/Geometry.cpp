/*
 * Two geometry helpers: one appends a triangulated capsule or sphere to caller-owned arrays, the
 * other finds the point of a convex shape nearest to a given point. They share no state, and the
 * first leaves existing array contents in place.
 */
#include "platform/physics/detail/Geometry.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <cmath>
#include <numbers>

namespace platform::detail
{
// Axis 0 is X, 2 is Z and other values mean Y. A capsule has 8 rings of 12 points plus two poles,
// 98 vertices and 192 triangles; a sphere has 7 rings, 86 vertices and 168 triangles.
void AppendCapsule(const Matrix4& frame, const Vector3& center, float radius, float halfSegment, int axis,
                   std::vector<Vector3>& vertices, std::vector<int>& indices)
{
    constexpr int kSegments = 12; // around the axis
    constexpr int kRings = 4;     // per cap, pole excluded
    // Built upright along Y, then turned onto the axis by a proper rotation (keeps the winding).
    const auto place = [&](float x, float y, float z)
    {
        Vector3 v = axis == 0 ? Vector3(y, -x, z) : axis == 2 ? Vector3(x, -z, y) : Vector3(x, y, z);
        vertices.push_back(Vector3(frame * Vector4(center + v, 1)));
    };
    const int base = static_cast<int>(vertices.size());

    // Rings from the bottom pole to the top one; each cap ends at its own equator.
    std::vector<std::pair<float, float>> rings; // (height, ring radius)
    for (int k = 1; k <= kRings; ++k)
    {
        // The angle climbs from -67.5 degrees at k = 1 to 0 at k = 4, the lower equator. The pole
        // at -90 is left out because it is a single vertex.
        const float a = -0.5f * std::numbers::pi_v<float> * (1.0f - static_cast<float>(k) / kRings);
        rings.emplace_back(-halfSegment + radius * std::sin(a), radius * std::cos(a));
    }
    // A capsule needs a second equator at the top of its straight part. For a sphere it would
    // repeat the lower one and add a band of zero-area triangles.
    for (int k = halfSegment > 0 ? 0 : 1; k < kRings; ++k)
    {
        const float a = 0.5f * std::numbers::pi_v<float> * static_cast<float>(k) / kRings;
        rings.emplace_back(halfSegment + radius * std::sin(a), radius * std::cos(a));
    }

    place(0, -halfSegment - radius, 0);
    for (const auto& [y, r] : rings)
        for (int j = 0; j < kSegments; ++j)
        {
            const float phi = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / kSegments;
            place(r * std::cos(phi), y, r * std::sin(phi));
        }
    place(0, halfSegment + radius, 0);

    const int ringCount = static_cast<int>(rings.size());
    // Vertices must be placed in this order for the index arithmetic to hold: bottom pole, rings
    // upward, top pole.
    const int bottom = base, top = base + 1 + ringCount * kSegments;
    // The remainder closes the ring: j = 12 gives the same vertex as j = 0.
    const auto at = [&](int ring, int j) { return base + 1 + ring * kSegments + (j % kSegments); };
    const auto tri = [&](int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); };
    for (int j = 0; j < kSegments; ++j)
    {
        tri(bottom, at(0, j), at(0, j + 1));
        for (int ring = 0; ring + 1 < ringCount; ++ring)
        {
            tri(at(ring, j), at(ring + 1, j), at(ring, j + 1));
            tri(at(ring, j + 1), at(ring + 1, j), at(ring + 1, j + 1));
        }
        // The ring points come in reverse order compared with the bottom fan, so that both fans
        // face outward.
        tri(top, at(ringCount - 1, j + 1), at(ringCount - 1, j));
    }
}

// Measures the gap between the shape and a sphere of radius 0 placed at p. Returns false, with
// nearest untouched, when p touches or lies inside the shape or the solver finds no result;
// callers must then pick their own answer.
bool ClosestOnConvex(const btConvexShape& shape, const btTransform& pose, const btVector3& p,
                     btVector3& nearest)
{
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btSphereShape dot(0);
    btGjkPairDetector gjk(&shape, &dot, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = pose;
    in.m_transformB = btTransform(btQuaternion::getIdentity(), p);
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    if (!out.m_hasResult || out.m_distance <= 0) return false;
    // The collector's point lies on the dot; step back along the normal onto the shape.
    nearest = out.m_pointInWorld + out.m_normalOnBInWorld * out.m_distance;
    return true;
}
} // namespace platform::detail
