/*
 * Checks that loading a scene with a NavMeshSurface bakes a mesh from its static colliders, and
 * that the mesh goes away with that scene. WalledScene rebuilds the fixture's floor and wall from
 * box colliders and adds boxes that must be ignored. Tests pass it to World::LoadScene, then query
 * the global mesh and the log.
 */
#include "tests/platform/navigation/NavFixture.h"

#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;
using namespace platform::test;

namespace
{
// Returns the collider so that callers can turn the box into a trigger, give it a body or
// deactivate its object in the same statement.
BoxCollider& Box(const char* name, const Vector3& center, const Vector3& size)
{
    GameObject& g = GameObject::Create(name);
    g.transform().SetPosition(center);
    BoxCollider& box = g.AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
}

/// Ground and the fixture's wall as colliders, plus boxes that must not block: a trigger, one on a
/// body, one on an inactive object.
void WalledScene(bool withSurface)
{
    // The surface is added before any collider exists, yet the tests expect the colliders in the
    // mesh, so baking has to wait until the scene is populated.
    if (withSurface) GameObject::Create("Navigation").AddComponent<NavMeshSurface>();
    // Centred half a metre down and 1 m thick, which puts the walkable top at y = 0.
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Box("Wall", {0, 1, 0}, {12, 2, 0.6f});
    Box("Trigger", {5, 1, -5}, {2, 2, 2}).SetIsTrigger(true);
    Box("Crate", {-5, 1, -5}, {2, 2, 2}).gameObject().AddComponent<Rigidbody>();
    Box("Hidden", {5, 1, 5}, {2, 2, 2}).gameObject().SetActive(false);
    GameObject& walker = GameObject::Create("Walker");
    walker.transform().SetPosition({0, 0, -5});
    walker.AddComponent<NavMeshAgent>();
}

bool FloorAt(const Vector3& p)
{
    NavMeshHit hit;
    // The 0.2 m radius is deliberately tight: a 2 m box that did block would push the nearest
    // floor about 1.5 m from its centre, and its top is 2 m up, so neither could pass for the
    // floor below.
    return NavMesh::SamplePosition(p, hit, 0.2f, NavMesh::AllAreas);
}
} // namespace

TEST(NavSceneBake, SceneWithASurfaceBakesItsStaticColliders)
{
    World world;
    world.LoadScene("Walled", [] { WalledScene(true); });
    ASSERT_TRUE(NavMesh::IsBuilt());

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    EXPECT_GT(PathLength(path.corners), 12.0f) << "the wall collider blocks the straight line";
    for (const Vector3& p : {Vector3(5, 0, -5), Vector3(-5, 0, -5), Vector3(5, 0, 5)})
        EXPECT_TRUE(FloorAt(p)) << "trigger, body and inactive boxes leave the floor at " << p.x << ", " << p.z;
    EXPECT_FALSE(FloorAt({0, 0, 0})) << "under the wall";

    // Agents of the scene wake on the fresh mesh.
    auto* walker = GameObject::Find("Walker")->GetComponent<NavMeshAgent>();
    // No frame has run since the load, so the walker must already be on the mesh when LoadScene
    // returns.
    EXPECT_TRUE(walker->IsOnNavMesh());
    EXPECT_TRUE(walker->SetDestination({0, 0, 5}));
}

TEST(NavSceneBake, SceneWithoutASurfaceBakesNothingAndTheOwnersUnloadDropsTheMesh)
{
    World world;
    world.LoadScene("Plain", [] { WalledScene(false); });
    EXPECT_FALSE(NavMesh::IsBuilt());
    // The walker still loads without a mesh; it is reported by name in a warning.
    EXPECT_TRUE(world.Log().Contains(LogLevel::Warning, "Walker: no navmesh"));

    world.LoadScene("Walled", [] { WalledScene(true); });
    ASSERT_TRUE(NavMesh::IsBuilt());
    world.LoadScene("Empty", [] {});
    // The mesh is checked one frame after the new scene loads, not directly after the call.
    world.RunFrames(1);
    EXPECT_FALSE(NavMesh::IsBuilt()) << "the mesh belonged to the unloaded scene";
}

TEST(NavSceneBake, SurfaceWithoutStaticGeometryReportsIt)
{
    World world;
    world.LoadScene("Bare", [] { GameObject::Create("Navigation").AddComponent<NavMeshSurface>(); });
    EXPECT_FALSE(NavMesh::IsBuilt());
    // The error names the scene, and no mesh is left behind that could be mistaken for a baked
    // one.
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "scene 'Bare' has a NavMeshSurface but no static geometry"));
}
