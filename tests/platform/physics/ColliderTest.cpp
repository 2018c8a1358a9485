/*
 * These tests load small scenes into a World and check what colliders report about themselves:
 * world-space triangles, bounds, closest points and whether they count as static geometry.
 * Raycasts then confirm that the physics world holds the same shape. Scene objects are built
 * inside the LoadScene callback, which hands pointers out through captured locals, and the checks
 * run after it returns. Expected values are worked out by hand from sizes, centres and scales.
 * Later tests change a shape, its scale or its trigger flag between queries without running a
 * frame, so they also pin down that such changes need no step to take effect.
 */
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "tests/platform/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

namespace platform::test
{
namespace
{
constexpr float kPi = std::numbers::pi_v<float>;

/// A tetrahedron wound outwards.
void SetTetra(MeshCollider& mesh)
{
    // Corner order sets the facing. The first face, 0-2-1, gives (0,1,0) x (1,0,0) = (0,0,-1),
    // which points away from the fourth corner at z = 1. Swapping two indices of a face would turn
    // it inwards and fail the winding check.
    mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3});
}

struct ShapeCase
{
    const char* label;
    std::function<Collider&(GameObject&)> add;
    float area; // expected surface area under the test's scale (1, 2, 1)
    // A fraction of the area, not an absolute error: for the sphere 0.08 x 12.57 lets the sum be
    // off by about 1. The curved shapes get more room than the flat ones because flat triangles
    // only approximate them.
    float areaTolerance;
};

TEST(ColliderTest, WorldTrianglesWindOutwardsFitTheBoundsAndCoverTheSurface)
{
    const ShapeCase cases[] = {
        {"box",
         [](GameObject& g) -> Collider&
         {
             auto& c = g.AddComponent<BoxCollider>();
             // The scale (1, 2, 1) makes this box 1 x 4 x 3, so its surface is 2 * (4 + 12 + 3) =
             // 38.
             c.SetSize({1, 2, 3});
             c.SetCenter({0.5f, 0, 0});
             return c;
         },
         2 * (1 * 4 + 4 * 3 + 3 * 1), 1e-3f},
        {"sphere",
         [](GameObject& g) -> Collider&
         {
             auto& c = g.AddComponent<SphereCollider>();
             c.SetCenter({0, 1, 0});
             return c; // radius 0.5 x largest scale 2
         },
         4 * kPi, 0.08f},
        {"capsule Y",
         [](GameObject& g) -> Collider&
         {
             // The capsule stands along Y unless told otherwise. Scale 2 on Y stretches the height
             // to 6 while the radius stays 0.5, as X and Z have scale 1. The straight part is 6 -
             // 2 * 0.5 = 5 long, so the area is pi + 5 pi, about 18.85.
             auto& c = g.AddComponent<CapsuleCollider>();
             c.SetHeight(3);
             return c; // radius 0.5, height 6
         },
         4 * kPi * 0.25f + 2 * kPi * 0.5f * 5, 0.08f},
        {"capsule X",
         [](GameObject& g) -> Collider&
         {
             auto& c = g.AddComponent<CapsuleCollider>();
             c.SetHeight(3);
             // Along X the height keeps scale 1, and the radius takes the larger scale of the two
             // other axes: 0.5 * 2 = 1. That leaves 3 - 2 = 1 of straight side between the caps.
             c.SetDirection(0);
             return c; // radius 1, height 3
         },
         4 * kPi + 2 * kPi * 1, 0.08f},
        {"capsule Z",
         [](GameObject& g) -> Collider&
         {
             auto& c = g.AddComponent<CapsuleCollider>();
             c.SetHeight(3);
             // Z mirrors the X case: the axes across it are X and Y, whose larger scale is again
             // 2, so the same area is expected.
             c.SetDirection(2);
             return c;
         },
         4 * kPi + 2 * kPi * 1, 0.08f},
        {"mesh",
         [](GameObject& g) -> Collider&
         {
             auto& c = g.AddComponent<MeshCollider>();
             // The three faces on the axes have areas 1, 0.5 and 1 after scaling. The slanted one
             // has the cross product (2, 1, 2) of length 3, so 1.5, for a total of 4.
             SetTetra(c);
             return c; // scaled: (0,0,0) (1,0,0) (0,2,0) (0,0,1)
         },
         0.5f * 2 + 0.5f * 1 + 0.5f * 2 +
             0.5f * glm::length(glm::cross(Vector3(-1, 2, 0), Vector3(-1, 0, 1))),
         1e-3f},
    };
    for (const ShapeCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        World world;
        Collider* collider = nullptr;
        world.LoadScene("s",
                        [&]
                        {
                            GameObject& g = GameObject::Create(c.label);
                            // Position and rotation leave the area alone but move every vertex, so
                            // triangles left in local space would fall outside the bounds. The
                            // uneven scale is what tells the shapes' scaling rules apart.
                            g.transform().SetPosition({3, 2, -1});
                            g.transform().SetRotation(math::Euler(20, 30, 40));
                            g.transform().SetLocalScale({1, 2, 1});
                            collider = &c.add(g);
                        });
        std::vector<Vector3> vertices{{9, 9, 9}}; // appends after what is there
        std::vector<int> indices{0, 0, 0};
        collider->AppendWorldTriangles(vertices, indices);
        // The three preset indices are still counted, so more than 3 means that the collider
        // really added something.
        ASSERT_GT(indices.size(), 3u);
        ASSERT_EQ(indices.size() % 3, 0u);

        const BoundingBox bounds = collider->Bounds();
        // Each shape here is convex, so the mean of its vertices lies inside it and can serve as
        // the reference for "outwards". The loop starts at 1 to keep the preset vertex (9, 9, 9)
        // out of the mean.
        Vector3 inside(0);
        for (size_t v = 1; v < vertices.size(); ++v)
            inside += vertices[v];
        inside /= static_cast<float>(vertices.size() - 1);
        float area = 0;
        for (size_t i = 3; i < indices.size(); i += 3)
        {
            // New indices must be shifted by the vertices already in the list. With one preset
            // vertex the first new one is number 1, so a 0 here would point back at the preset.
            ASSERT_GE(indices[i], 1);
            ASSERT_LT(static_cast<size_t>(std::max({indices[i], indices[i + 1], indices[i + 2]})),
                      vertices.size());
            const Vector3 a = vertices[indices[i]], b = vertices[indices[i + 1]],
                          d = vertices[indices[i + 2]];
            // The cross product serves twice: its direction is the side the winding faces, and its
            // length is twice the triangle's area.
            const Vector3 n = glm::cross(b - a, d - a);
            area += 0.5f * glm::length(n);
            // A triangle with almost no area has no dependable normal, so the winding check passes
            // over it.
            if (glm::length(n) > 1e-6f)
            {
                EXPECT_GT(glm::dot(n, (a + b + d) / 3.0f - inside), 0) << "triangle " << i / 3;
            }
            // Rounding can put a corner a hair outside the box, so the bounds are widened by a
            // millimetre on each side before the test.
            const BoundingBox loose{bounds.center, bounds.extents + Vector3(1e-3f)};
            EXPECT_TRUE(loose.Contains(a) && loose.Contains(b) && loose.Contains(d)) << "triangle " << i / 3;
        }
        EXPECT_NEAR(area, c.area, c.area * c.areaTolerance);
    }
}

TEST(ColliderTest, BoundsFollowRotationAndScale)
{
    World world;
    BoxCollider* box = nullptr;
    world.LoadScene("s",
                    [&]
                    {
                        box = &MakeBox("Box", {1, 2, 3}, {2, 2, 2});
                        box->transform().SetRotation(math::Euler(0, 45, 0));
                        box->transform().SetLocalScale({1, 3, 1});
                    });
    const BoundingBox b = box->Bounds();
    EXPECT_NEAR(glm::distance(b.center, Vector3(1, 2, 3)), 0, 1e-4f);
    // The scaled half sizes are (1, 3, 1). Turned 45 degrees about Y, the square footprint reaches
    // cos 45 + sin 45 = sqrt(2) along X and Z, while Y stays 3.
    EXPECT_NEAR(glm::distance(b.extents, Vector3(std::sqrt(2.0f), 3, std::sqrt(2.0f))), 0, 1e-3f);
}

TEST(ColliderTest, ClosestPointLiesOnTheSurfaceOrIsThePointItself)
{
    World world;
    world.LoadScene("s",
                    []
                    {
                        MakeBox("Box", {0, 0, 0}, {2, 2, 2});
                        GameObject& ball = GameObject::Create("Ball");
                        ball.transform().SetPosition({10, 0, 0});
                        ball.AddComponent<SphereCollider>().SetRadius(1);
                        GameObject& floor = GameObject::Create("Floor");
                        floor.transform().SetPosition({0, -5, 0});
                        floor.AddComponent<MeshCollider>().SetMesh(
                            {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
                    });
    const auto near = [](const Vector3& a, const Vector3& b) { return glm::distance(a, b) < 1e-3f; };
    Collider* box = GameObject::Find("Box")->GetComponent<Collider>();
    Collider* ball = GameObject::Find("Ball")->GetComponent<Collider>();
    Collider* floor = GameObject::Find("Floor")->GetComponent<Collider>();
    // The box spans -1 to 1, so x = 5 is pulled to the face at 1 and the other coordinates stay.
    // The next point is already inside and comes back unchanged.
    EXPECT_TRUE(near(box->ClosestPoint({5, 0.5f, 0}), {1, 0.5f, 0}));
    EXPECT_TRUE(near(box->ClosestPoint({0.2f, 0.3f, 0}), {0.2f, 0.3f, 0}));
    EXPECT_TRUE(near(ball->ClosestPoint({10, 5, 0}), {10, 1, 0}));
    // Above the sheet the nearest point is straight down on y = -5. The next point lies in the
    // sheet's plane but beyond its rim, so it is pulled to the edge at x = 5.
    EXPECT_TRUE(near(floor->ClosestPoint({1, -2, 2}), {1, -5, 2}));
    EXPECT_TRUE(near(floor->ClosestPoint({20, -5, 0}), {5, -5, 0}));
}

TEST(ColliderTest, StaticGeometryIsSolidEnabledAndFreeOfBodiesEvenBeforeWaking)
{
    World world;
    // Pairs each collider with the answer it should give. The same list is checked twice, once
    // from inside the scene callback and once after loading, so the answer may not depend on the
    // object having woken.
    std::vector<std::pair<Collider*, bool>> expected;
    std::vector<bool> beforeWake;
    world.LoadScene("s",
                    [&]
                    {
                        expected.emplace_back(&MakeBox("Plain", {0, 0, 0}, {1, 1, 1}), true);
                        expected.emplace_back(&MakeBox("Trigger", {0, 0, 0}, {1, 1, 1}, 0, true), false);
                        Collider& off = MakeBox("Off", {0, 0, 0}, {1, 1, 1});
                        off.SetEnabled(false);
                        expected.emplace_back(&off, false);
                        Collider& hidden = MakeBox("Hidden", {0, 0, 0}, {1, 1, 1});
                        hidden.gameObject().SetActive(false);
                        expected.emplace_back(&hidden, false);
                        // The body sits on the parent and the collider on the child, so the lookup
                        // has to climb. An enabled body makes the wheel part of something that
                        // moves; a disabled one leaves it static, hence !enabledBody.
                        for (bool enabledBody : {true, false})
                        {
                            GameObject& cart = GameObject::Create("Cart");
                            cart.AddComponent<Rigidbody>().SetEnabled(enabledBody);
                            GameObject& wheel = GameObject::Create("Wheel", cart.transform());
                            expected.emplace_back(&wheel.AddComponent<SphereCollider>(), !enabledBody);
                        }
                        for (auto& [c, _] : expected)
                            beforeWake.push_back(c->IsStaticGeometry());
                    });
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(beforeWake[i], expected[i].second) << expected[i].first->Name() << " before waking";
        EXPECT_EQ(expected[i].first->IsStaticGeometry(), expected[i].second) << expected[i].first->Name();
    }
}

TEST(ColliderTest, ShapeChangesAtRunTimeTakeEffectAtOnce)
{
    World world;
    CapsuleCollider* capsule = nullptr;
    Rigidbody* body = nullptr;
    world.LoadScene("s",
                    [&]
                    {
                        GameObject& g = GameObject::Create("Hero");
                        body = &g.AddComponent<Rigidbody>();
                        // Without gravity nothing pulls the body away, so the exact position check
                        // at the end can hold.
                        body->SetUseGravity(false);
                        capsule = &g.AddComponent<CapsuleCollider>();
                        capsule->SetCenter({0, 1, 0});
                    });
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-4f);
    EXPECT_EQ(hit.rigidbody, body);

    // Centre 0 and height 2 put the top at y = 1, and the radius puts the side at x = 0.8. No
    // frame runs in between, so the rays must meet the new shape straight away.
    capsule->SetCenter({0, 0, 0});
    capsule->SetRadius(0.8f);
    capsule->SetHeight(2);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {-1, 0, 0}, hit));
    EXPECT_NEAR(hit.point.x, 0.8f, 1e-4f);

    // Doubling the scale makes the height 4, which lifts the top from 1 to 2.
    body->transform().SetLocalScale({2, 2, 2});
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-4f);

    capsule->SetIsTrigger(true);
    EXPECT_FALSE(
        Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, INFINITY, AllLayers, QueryTriggerInteraction::Ignore));
    world.RunFrames(3); // the body keeps its place without a solid shape
    EXPECT_EQ(body->transform().Position(), Vector3(0));
}

// A shape built while its collider is out of the world (here for its bounds) is the one the world
// takes on joining: it must sit at its centre, alone or as a body's shape.
TEST(ColliderTest, ShapeBuiltBeforeJoiningTheWorldKeepsItsCentre)
{
    for (const bool withBody : {false, true})
    {
        World world;
        BoxCollider* box = nullptr;
        world.LoadScene("s",
                        [&]
                        {
                            GameObject& g = GameObject::Create("Crate");
                            // Switched off before the components are added, so that the collider
                            // stays out of the world until SetActive(true) below.
                            g.SetActive(false);
                            if (withBody) g.AddComponent<Rigidbody>().SetUseGravity(false);
                            box = &g.AddComponent<BoxCollider>();
                            box->SetCenter({0, 1, 0});
                        });
        // Asking for the bounds is the step that gets the shape built early; without it the test
        // would cover the ordinary path.
        EXPECT_NEAR(box->Bounds().center.y, 1, 1e-5f);
        box->gameObject().SetActive(true);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit)) << withBody;
        // Centre 1 plus half the box's height of 1 gives 1.5. A shape that lost its centre would
        // be hit at 0.5.
        EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f) << withBody;
        world.RunFrames(3);
        // The offset belongs to the shape, not to the object, so stepping must not carry it over
        // into the transform.
        EXPECT_NEAR(box->transform().Position().y, 0, 1e-5f) << withBody;
        ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit)) << withBody;
        EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f) << withBody;
    }
}

TEST(ColliderTest, InvalidShapeInputIsRejectedWithAnError)
{
    World world;
    MeshCollider* mesh = nullptr;
    CapsuleCollider* capsule = nullptr;
    world.LoadScene("s",
                    [&]
                    {
                        mesh = &GameObject::Create("Mesh").AddComponent<MeshCollider>();
                        GameObject& g = GameObject::Create("Capsule");
                        // Moved aside so that the capsule cannot catch the rays aimed at the
                        // triangle near the origin.
                        g.transform().SetPosition({10, 0, 0});
                        capsule = &g.AddComponent<CapsuleCollider>();
                    });
    const std::vector<Vector3> triangle{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    mesh->SetMesh(triangle, {0, 1});
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "not a multiple of 3"));
    // Three vertices allow the indices 0 to 2, so 3 is one past the end. Both refused calls leave
    // the mesh without triangles, and the ray finds nothing.
    mesh->SetMesh(triangle, {0, 1, 3});
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "outside the 3 vertices"));
    EXPECT_EQ(mesh->TriangleCount(), 0u);
    EXPECT_FALSE(Physics::Raycast({0.2f, 1, 0.2f}, {0, -1, 0}));
    // The point (0.2, 0.2) lies within the triangle because 0.2 + 0.2 is less than 1, so the same
    // ray now hits.
    mesh->SetMesh(triangle, {0, 1, 2});
    EXPECT_EQ(mesh->TriangleCount(), 1u);
    EXPECT_TRUE(Physics::Raycast({0.2f, 1, 0.2f}, {0, -1, 0}));

    capsule->SetDirection(3);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "direction must be 0 (X), 1 (Y) or 2 (Z)"));
    // The refused value leaves the earlier direction, 1, in place.
    EXPECT_EQ(capsule->Direction(), 1);
}
} // namespace
} // namespace platform::test
