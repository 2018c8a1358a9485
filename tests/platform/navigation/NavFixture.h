#pragma once
// A 20 m x 20 m floor with a 12 m wall across its middle, as a triangle soup, and a world to walk it.
#include "support/World.h"

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/runtime/GameObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::test
{
struct Soup
{
    std::vector<Vector3> vertices;
    std::vector<int> indices;

    /// Corners in an order whose first triangle's normal cross(b - a, c - a) faces out.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d)
    {
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    /// Horizontal rectangle facing up.
    void Floor(float x0, float z0, float x1, float z1, float y = 0)
    {
        Quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0});
    }
    /// Closed box between two corners.
    void Box(Vector3 lo, Vector3 hi)
    {
        Floor(lo.x, lo.z, hi.x, hi.z, hi.y);
        Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z});
        Quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z});
        Quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z});
        Quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z});
        Quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});
    }
};

/// Floor x, z in [-10, 10]; wall x in [-6, 6], z in [-0.3, 0.3], 2 m high; a hollow-modelled
/// pillar x in [-9, -6], z in [5, 9], 3 m high, in the north-west corner.
inline Soup WalledFloor()
{
    Soup s;
    s.Floor(-10, -10, 10, 10);
    s.Box({-6, 0, -0.3f}, {6, 2, 0.3f});
    s.Box({-9, 0, 5}, {-6, 3, 9});
    return s;
}

/// Length of a corner list (which starts at the path's start).
inline float PathLength(const std::vector<Vector3>& corners)
{
    float sum = 0;
    for (size_t i = 1; i < corners.size(); ++i) sum += glm::length(corners[i] - corners[i - 1]);
    return sum;
}

/// The navmesh surface lies within half a voxel (5 cm) of the source geometry.
constexpr float kSurfaceTolerance = 0.051f;
/// Its edges keep the agent radius (0.5 m) from walls and drops, give or take a 0.3 m voxel.
constexpr float kEdgeTolerance = 0.3f;

class NavTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const Soup s = WalledFloor();
        ASSERT_TRUE(NavMesh::Build(s.vertices, s.indices));
        world.LoadScene("Nav", [] {});
    }

    NavMeshAgent& Spawn(const Vector3& at, const char* name = "agent")
    {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition(at);
        return g.AddComponent<NavMeshAgent>();
    }

    World world;
};
} // namespace platform::test
