/*
 * These tests ask the physics world the same questions through its different queries (single,
 * multiple and batched raycasts, sphere casts, sphere and box overlaps) and check that the answers
 * agree with each other and with distances worked out by hand. The filter tests share one row of
 * three boxes: BuildRow creates it, QueryRow runs each kind of query over it, and
 * ExpectEveryKindFinds compares the results with a single expected list. Other tests build their
 * own scenes for hit details, starting inside a shape, moved colliders and result order. Many of
 * them change the scene and query again without a frame in between, since queries have to see such
 * changes at once. The last test covers the layer names and masks that the filters rest on.
 */
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "tests/platform/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

namespace platform::test
{
namespace
{
// Keeps the order and any duplicates, so comparing two name lists also checks the order of the
// results.
std::vector<std::string> Names(const std::vector<Collider*>& colliders)
{
    std::vector<std::string> out;
    for (Collider* c : colliders)
        out.push_back(c->Name());
    return out;
}

// Each hit must carry a collider. That holds for the results of RaycastAll, but not for the slots
// RaycastEach fills, where a miss leaves the collider null.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits)
{
    std::vector<std::string> out;
    for (const RaycastHit& h : hits)
        out.push_back(h.collider->Name());
    return out;
}

/// Unit boxes in a row along +X: a solid one, a trigger on "Water", a solid one on "Ignore Raycast".
void BuildRow()
{
    // The boxes are created in order of distance from the ray's start at x = -10. Overlaps answer
    // in creation order and RaycastAll by distance, so one expected list fits both only while this
    // order is kept.
    MakeBox("Solid", {0, 0, 0}, {1, 1, 1});
    MakeBox("Trigger", {3, 0, 0}, {1, 1, 1}, LayerMask::NameToLayer("Water"), true);
    MakeBox("Hidden", {6, 0, 0}, {1, 1, 1}, LayerMask::NameToLayer("Ignore Raycast"));
}

/// What every query kind finds along or around the row.
struct Found
{
    std::vector<std::string> all, sphere, box;
    // The names of the single hits; an empty string means that the query found nothing.
    std::string nearest, swept, each;
};

Found QueryRow(int mask, QueryTriggerInteraction q)
{
    Found f;
    // The ray runs along the row's centre line, and a length of 100 takes it well past the last
    // box, which ends at x = 6.5.
    const Vector3 origin{-10, 0, 0}, along{1, 0, 0};
    f.all = Names(Physics::RaycastAll(origin, along, 100, mask, q));
    // One hit is reused by the three single-hit queries. Its collider is read only after a query
    // reports success, so a leftover from the query before cannot pass for a result.
    RaycastHit hit;
    if (Physics::Raycast(origin, along, hit, 100, mask, q)) f.nearest = hit.collider->Name();
    if (Physics::SphereCast(origin, 0.2f, along, hit, 100, mask, q)) f.swept = hit.collider->Name();
    const Vector3 origins[] = {origin};
    // The batch form with a single origin and a single result slot. It returns the number of rays
    // that hit, so 1 means this ray did.
    if (Physics::RaycastEach(origins, along, {&hit, 1}, 100, mask, q) == 1) f.each = hit.collider->Name();
    // Centred on the middle box, a radius of 4 reaches from x = -1 to 7 and so touches the whole
    // row. The box query covers the same stretch, as its size is given in half extents.
    f.sphere = Names(Physics::OverlapSphere({3, 0, 0}, 4, mask, q));
    f.box = Names(Physics::OverlapBox({3, 0, 0}, {4, 1, 1}, math::Identity(), mask, q));
    return f;
}

void ExpectEveryKindFinds(const Found& f, const std::vector<std::string>& expected)
{
    EXPECT_EQ(f.all, expected) << "RaycastAll";
    EXPECT_EQ(f.sphere, expected) << "OverlapSphere";
    EXPECT_EQ(f.box, expected) << "OverlapBox";
    // The first expected name is also the nearest one, which is what the single-hit queries should
    // return. With nothing expected, they must have left their names empty.
    const std::string first = expected.empty() ? "" : expected.front();
    EXPECT_EQ(f.nearest, first) << "Raycast";
    EXPECT_EQ(f.swept, first) << "SphereCast";
    EXPECT_EQ(f.each, first) << "RaycastEach";
}

struct FilterCase
{
    const char* label;
    int mask;
    QueryTriggerInteraction q;
    // Matters only where q is UseGlobal; an explicit Collide or Ignore must win over it.
    bool globalTriggers;
    std::vector<std::string> expected;
};

class QueryFilterTest : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(QueryFilterTest, EveryQueryKindKeepsToTheMaskAndTriggerChoice)
{
    const FilterCase& c = GetParam();
    World world;
    world.LoadScene("s", BuildRow);
    // Set before either round of queries, so both run under the same global choice.
    Physics::SetQueriesHitTriggers(c.globalTriggers);
    ExpectEveryKindFinds(QueryRow(c.mask, c.q), c.expected);
    // Once a step has filed every collider's layer and trigger flag, queries read those instead.
    world.RunFrames(2);
    ExpectEveryKindFinds(QueryRow(c.mask, c.q), c.expected);
}

using Q = QueryTriggerInteraction;
// The first two cases pair an explicit trigger choice with the opposite global setting, to show
// that the explicit one wins. In the last, ~1 clears bit 0, the layer of "Solid", and the global
// setting lets the trigger through, which leaves "Trigger" and "Hidden". The labels become part of
// the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryFilterTest,
    ::testing::Values(
        FilterCase{"AllCollide", AllLayers, Q::Collide, false, {"Solid", "Trigger", "Hidden"}},
        FilterCase{"AllIgnore", AllLayers, Q::Ignore, true, {"Solid", "Hidden"}},
        FilterCase{"GlobalOn", AllLayers, Q::UseGlobal, true, {"Solid", "Trigger", "Hidden"}},
        FilterCase{"GlobalOff", AllLayers, Q::UseGlobal, false, {"Solid", "Hidden"}},
        FilterCase{"DefaultRaycastLayers", DefaultRaycastLayers, Q::Collide, true, {"Solid", "Trigger"}},
        FilterCase{"WaterOnly", LayerMask::GetMask({"Water"}), Q::Collide, true, {"Trigger"}},
        FilterCase{"WaterWithoutTriggers", LayerMask::GetMask({"Water"}), Q::Ignore, true, {}},
        FilterCase{"NoLayers", 0, Q::Collide, true, {}},
        FilterCase{"AllButDefault", ~1, Q::UseGlobal, true, {"Trigger", "Hidden"}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.label); });

TEST(QueryTest, DisabledCollidersAndInactiveObjectsAreInvisible)
{
    World world;
    world.LoadScene("s", BuildRow);
    Collider* solid = GameObject::Find("Solid")->GetComponent<Collider>();
    GameObject* hidden = GameObject::Find("Hidden");
    // Two ways of leaving the world are tried together: switching off the component and switching
    // off its whole object. Both are undone below, and the row must come back in its old order.
    solid->SetEnabled(false);
    hidden->SetActive(false);
    ExpectEveryKindFinds(QueryRow(AllLayers, Q::Collide), {"Trigger"});

    solid->SetEnabled(true);
    hidden->SetActive(true);
    ExpectEveryKindFinds(QueryRow(AllLayers, Q::Collide), {"Solid", "Trigger", "Hidden"});
}

// Layers and trigger flags changed between steps count at once, before the next step files them.
TEST(QueryTest, LayerAndTriggerChangesSinceTheLastStepCountAtOnce)
{
    World world;
    world.LoadScene("s", BuildRow);
    // Steps first, so that the old layers and flags are on file and the changes below have
    // something stale to override.
    world.RunFrames(2);
    // Each change flips one answer under DefaultRaycastLayers with triggers ignored: "Solid" moves
    // to the excluded layer and drops out, "Hidden" leaves it and appears, and "Trigger" turns
    // solid and is no longer skipped.
    GameObject::Find("Solid")->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
    GameObject::Find("Hidden")->SetLayer(0);
    GameObject::Find("Trigger")->GetComponent<Collider>()->SetIsTrigger(false);
    const std::vector<std::string> expected{"Trigger", "Hidden"};
    ExpectEveryKindFinds(QueryRow(DefaultRaycastLayers, Q::Ignore), expected);
    world.RunFrames(1);
    ExpectEveryKindFinds(QueryRow(DefaultRaycastLayers, Q::Ignore), expected);
}

TEST(QueryTest, RaycastReportsPointNormalDistanceAndOwners)
{
    World world;
    Rigidbody* cart = nullptr;
    world.LoadScene("s",
                    [&]
                    {
                        MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
                        GameObject& g = GameObject::Create("Cart");
                        g.transform().SetPosition({3, 1, 0});
                        cart = &g.AddComponent<Rigidbody>();
                        // Kinematic, so gravity and contacts do not move the cart.
                        cart->SetIsKinematic(true);
                        GameObject& panel = GameObject::Create("Panel", g.transform());
                        panel.AddComponent<BoxCollider>();
                    });

    RaycastHit hit;
    // The direction is 10 long on purpose. The distance still comes out as 5, the way from y = 5
    // to the ground's top at 0, so it is measured in world units and not in multiples of the
    // direction.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -10, 0}, hit));
    EXPECT_EQ(hit.collider->Name(), "Ground");
    EXPECT_NEAR(glm::distance(hit.point, Vector3(0, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(hit.normal, Vector3(0, 1, 0)), 0, 1e-4f);
    EXPECT_NEAR(hit.distance, 5, 1e-4f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    // Without a body the hit names the collider's own transform. For the panel below, whose body
    // sits on the parent, it names the cart's transform instead.
    EXPECT_EQ(hit.transform, &hit.collider->transform());

    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->Name(), "Panel");
    // The panel is a unit box around y = 1, so its top is at 1.5 and the ray travels 5 - 1.5 =
    // 3.5. The limits 3.4 and 3.6 further down fall just short of that and just beyond it.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    EXPECT_EQ(hit.rigidbody, cart);
    EXPECT_EQ(hit.transform, &cart->transform());

    EXPECT_FALSE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit, 3.4f));
    // A zero direction is a miss, not an error.
    EXPECT_FALSE(Physics::Raycast({3, 5, 0}, {0, 0, 0}, hit));
    EXPECT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, 3.6f));
    EXPECT_TRUE(Physics::Raycast(Ray{{3, 5, 0}, {0, -1, 0}}, hit));
}

TEST(QueryTest, RaysAndSweepsIgnoreCollidersTheyStartIn)
{
    World world;
    world.LoadScene("s",
                    []
                    {
                        MakeBox("Around", {0, 0, 0}, {2, 2, 2});
                        MakeBox("Ahead", {5, 0, 0}, {1, 1, 1});
                    });
    RaycastHit hit;
    // The start lies inside "Around", which is passed over even though the ray leaves through its
    // wall. The next surface is the near face of "Ahead" at 5 - 0.5 = 4.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->Name(), "Ahead");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0})), std::vector<std::string>{"Ahead"});

    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.2f, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->Name(), "Ahead");
    // The distance is how far the sphere's centre travels: it stops one radius before the face, at
    // 4.5 - 0.2 = 4.3. The hit point is the contact on the face itself, at 4.5.
    EXPECT_NEAR(hit.distance, 4.3f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);

    // Overlaps do count what surrounds them.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 0.1f)), std::vector<std::string>{"Around"});
}

TEST(QueryTest, RaycastEachAnswersAsOneRaycastPerOrigin)
{
    World world;
    world.LoadScene("s",
                    []
                    {
                        MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
                        MakeBox("Step", {1, 0.1f, 0}, {1, 0.2f, 1});
                        MakeBox("Around", {-3, 1, 0}, {1, 3, 1});
                        MakeBall("Ball", {0, 0.3f, 2}, 0.25f);
                        MakeBox("Pool", {3, 0.05f, 3}, {2, 0.1f, 2}, LayerMask::NameToLayer("Water"), true);
                    });
    // Over the ground, the step, the ball, inside a box, over the trigger, beyond the ground.
    const std::vector<Vector3> origins{{0, 1, 0}, {1, 1, 0.2f}, {0.05f, 1, 2}, {-3, 1, 0}, {3, 1, 3}, {30, 1, 0}};
    for (const Q q : {Q::Ignore, Q::Collide})
    {
        // One result slot per origin; slot i answers ray i, whether it hits or not.
        std::vector<RaycastHit> each(origins.size());
        // The batch gets a direction of length 2 and the single rays one of length 1. Equal
        // results show that the length of the direction does not stretch the limit of 1.5, which
        // ends these rays at y = -0.5.
        int count = Physics::RaycastEach(origins, {0, -2, 0}, each, 1.5f, AllLayers, q);
        int expected = 0;
        for (size_t i = 0; i < origins.size(); ++i)
        {
            RaycastHit one;
            const bool hit = Physics::Raycast(origins[i], {0, -1, 0}, one, 1.5f, AllLayers, q);
            expected += hit;
            // Asserted, not just expected, because the lines below compare the details of the same
            // hit.
            ASSERT_EQ(each[i].collider, hit ? one.collider : nullptr) << "ray " << i;
            if (!hit) continue;
            // Compared exactly, without a tolerance: the batch must give the very same numbers as
            // the single ray.
            EXPECT_EQ(each[i].point, one.point) << "ray " << i;
            EXPECT_EQ(each[i].normal, one.normal) << "ray " << i;
            EXPECT_EQ(each[i].distance, one.distance) << "ray " << i;
            EXPECT_EQ(each[i].rigidbody, one.rigidbody) << "ray " << i;
        }
        EXPECT_EQ(count, expected);
        // Fixed names guard against both forms being wrong in the same way. At the fourth origin
        // the ray starts inside "Around" and goes on to the ground; at the fifth the trigger's top
        // at 0.1 is met first, but only when triggers count.
        EXPECT_EQ(each[1].collider->Name(), "Step");
        EXPECT_EQ(each[2].collider->Name(), "Ball");
        EXPECT_EQ(each[3].collider->Name(), "Ground") << "not the box the ray starts in";
        EXPECT_EQ(each[4].collider->Name(), q == Q::Collide ? "Pool" : "Ground");
        EXPECT_EQ(each[5].collider, nullptr);
    }
    std::vector<RaycastHit> none(origins.size());
    EXPECT_EQ(Physics::RaycastEach(origins, {0, 0, 0}, none), 0) << "a zero direction hits nothing";
}

TEST(QueryTest, RaysMeetBoxesSpheresAndCapsulesWhereTheirSurfacesAre)
{
    World world;
    world.LoadScene("s",
                    []
                    {
                        MakeBox("Box", {0, 0, 0}, {2, 2, 2});
                        // Turned 45 degrees, the box points an edge at the ray instead of a face.
                        MakeBox("Turned", {20, 0, 0}, {2, 2, 2}).transform().SetRotation(math::Euler(0, 45, 0));
                        GameObject& ball = GameObject::Create("Ball");
                        ball.transform().SetPosition({0, 0, 10});
                        ball.AddComponent<SphereCollider>().SetRadius(1);
                        // Radius 0.5 around a 2 m segment: upright, and lying along X.
                        for (const int axis : {1, 0})
                        {
                            GameObject& g = GameObject::Create(axis == 1 ? "Upright" : "Lying");
                            g.transform().SetPosition(axis == 1 ? Vector3(10, 0, 0) : Vector3(10, 0, 10));
                            auto& capsule = g.AddComponent<CapsuleCollider>();
                            capsule.SetRadius(0.5f);
                            capsule.SetHeight(3);
                            capsule.SetDirection(axis);
                        }
                    });
    struct Case
    {
        const char* what;
        Vector3 origin, direction;
        float length;
        // Where this is null, distance and normal are not read.
        const char* hits; // nullptr: nothing
        float distance;
        Vector3 normal;
    };
    // Each part of a unit normal turned by 45 degrees, about 0.707. The turned box has its edge at
    // z = -sqrt(2); a ray 0.3 to the side meets the sloping face 0.3 later, after 5 - sqrt(2) +
    // 0.3.
    const float s = std::sqrt(0.5f);
    // The curved hits follow from right triangles. The sphere is met 0.6 off its centre, where it
    // reaches sqrt(1 - 0.36) = 0.8 towards the ray: 10 - 0.8 - 5 = 4.2. The upright capsule's cap
    // is centred at y = 1, so a ray at 1.3 is 0.3 off and meets it sqrt(0.25 - 0.09) = 0.4 before
    // x = 10, after 4.6. Dividing (-0.4, 0.3) by the radius 0.5 gives the normal (-0.8, 0.6).
    const Case cases[] = {
        {"box face", {-5, 0, 0}, {1, 0, 0}, 100, "Box", 4, {-1, 0, 0}},
        {"box face a centimetre from its corner", {-5, 0.99f, 0.99f}, {1, 0, 0}, 100, "Box", 4, {-1, 0, 0}},
        {"past the box corner", {-5, 1.01f, 1.01f}, {1, 0, 0}, 100, nullptr, 0, {}},
        {"ray ending short of the box", {-5, 0, 0}, {1, 0, 0}, 3.9f, nullptr, 0, {}},
        {"turned box face", {20.3f, 0, -5}, {0, 0, 1}, 100, "Turned", 5.3f - std::sqrt(2.0f), {s, 0, -s}},
        {"sphere, off centre", {0.6f, 0, 5}, {0, 0, 1}, 100, "Ball", 4.2f, {0.6f, 0, -0.8f}},
        {"capsule side", {5, 0.5f, 0}, {1, 0, 0}, 100, "Upright", 4.5f, {-1, 0, 0}},
        {"capsule top from above", {10, 10, 0}, {0, -1, 0}, 100, "Upright", 8.5f, {0, 1, 0}},
        {"capsule cap from the side", {5, 1.3f, 0}, {1, 0, 0}, 100, "Upright", 4.6f, {-0.8f, 0.6f, 0}},
        {"capsule cap along its axis, off it", {10.3f, 10, 0}, {0, -1, 0}, 100, "Upright", 8.6f, {0.6f, 0.8f, 0}},
        {"lying capsule's end from above", {11.2f, 5, 10}, {0, -1, 0}, 100, "Lying", 5 - std::sqrt(0.21f),
         {0.4f, std::sqrt(0.84f), 0}},
        {"from inside a capsule, through it", {10, 0, 0}, {-1, 0, 0}, 100, "Box", 9, {1, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, hit, c.length);
        // Stops this test on a mismatch, so a null name is never compared with a hit below.
        ASSERT_EQ(found, c.hits != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider->Name(), c.hits);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, 1e-4f);
        // The collider's own ray test agrees with the world's.
        RaycastHit own;
        ASSERT_TRUE(hit.collider->Raycast(c.origin, c.direction, own, c.length));
        EXPECT_NEAR(own.distance, hit.distance, 1e-6f);
    }
}

TEST(QueryTest, MeshIsHitFromEitherSideOnceWithTheNormalFacingTheRay)
{
    World world;
    world.LoadScene("s",
                    []
                    {
                        GameObject& g = GameObject::Create("Floors");
                        // Two 10 x 10 squares, at y = 0 and y = -1.
                        g.AddComponent<MeshCollider>().SetMesh({{-5, 0, -5},
                                                                {5, 0, -5},
                                                                {5, 0, 5},
                                                                {-5, 0, 5},
                                                                {-5, -1, -5},
                                                                {5, -1, -5},
                                                                {5, -1, 5},
                                                                {-5, -1, 5}},
                                                               {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6});
                        MakeBox("Below", {1, -3.5f, 1}, {1, 1, 1});
                    });
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 1}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    // Starts between the two squares and looks up at the underside of the upper one, which is
    // wound to face upwards. The hit still counts, and the normal is turned to point back down at
    // the ray.
    ASSERT_TRUE(Physics::Raycast({1, -0.5f, 1}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    EXPECT_NEAR(hit.normal.y, -1, 1e-4f);

    const std::vector<RaycastHit> all = Physics::RaycastAll({1, 5, 1}, {0, -1, 0});
    // The ray crosses both squares, but they belong to one collider, so "Floors" is listed once,
    // with its nearest hit. The top of "Below" is at -3.5 + 0.5 = -3, which is 8 from the start.
    ASSERT_EQ(Names(all), (std::vector<std::string>{"Floors", "Below"}));
    EXPECT_NEAR(all[0].distance, 5, 1e-4f);
    EXPECT_NEAR(all[1].distance, 8, 1e-4f);

    ASSERT_TRUE(Physics::SphereCast({1, 5, 1}, 0.5f, {0, -1, 0}, hit));
    // The sphere's centre stops one radius above the upper square, at y = 0.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The surface is 0.2 from the centre and within the radius of 0.3; one line further down it is
    // 0.5 away and out of reach.
    EXPECT_EQ(Names(Physics::OverlapSphere({1, 0.2f, 1}, 0.3f)), std::vector<std::string>{"Floors"});
    EXPECT_TRUE(Physics::OverlapSphere({1, 0.5f, 1}, 0.3f).empty());
}

TEST(QueryTest, ColliderRaycastSeesOnlyThatCollider)
{
    World world;
    world.LoadScene("s",
                    []
                    {
                        MakeBox("Front", {0, 0, 0}, {1, 1, 1});
                        MakeBox("Back", {3, 0, 0}, {1, 1, 1}, 0, true);
                    });
    Collider* front = GameObject::Find("Front")->GetComponent<Collider>();
    Collider* back = GameObject::Find("Back")->GetComponent<Collider>();
    RaycastHit hit;
    // "Front" stands in the way and "Back" is a trigger, yet neither matters here, as the test
    // looks at one collider alone. Its near face is at x = 2.5, so the distance is 12.5 and a
    // limit of 12 falls short.
    ASSERT_TRUE(back->Raycast({-10, 0, 0}, {1, 0, 0}, hit, 100));
    EXPECT_EQ(hit.collider, back);
    EXPECT_NEAR(hit.distance, 12.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_FALSE(back->Raycast({-10, 0, 0}, {1, 0, 0}, hit, 12));
    EXPECT_FALSE(back->Raycast({3, 0, 0}, {1, 0, 0}, hit, 100)); // starts inside
    EXPECT_FALSE(back->Raycast({-10, 0, 0}, {0, 1, 0}, hit, 100));

    // A disabled collider gives no hit even when asked directly, although the ray passes through
    // its box.
    front->SetEnabled(false);
    EXPECT_FALSE(front->Raycast({-10, 0, 0}, {1, 0, 0}, hit, 100));
}

TEST(QueryTest, QueriesSeeStaticCollidersMovedByHandAtOnce)
{
    World world;
    world.LoadScene("s",
                    []
                    {
                        MakeBox("Door", {0, 0, 0}, {1, 1, 1});
                        GameObject& arm = GameObject::Create("Arm");
                        GameObject& hand = GameObject::Create("Hand", arm.transform());
                        hand.transform().SetLocalPosition({0, 0, 1});
                        hand.AddComponent<SphereCollider>();
                    });
    RaycastHit hit;
    // No frame runs between the move and the ray, so the query itself has to pick up the new
    // position.
    GameObject::Find("Door")->transform().SetPosition({0, 10, 0});
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->Name(), "Door");
    EXPECT_NEAR(hit.point.y, 10.5f, 1e-4f);

    // Moving the parent must carry the child's collider along: the local offset (0, 0, 1) puts it
    // at (-20, 0, 1), and its old place has to be empty.
    GameObject::Find("Arm")->transform().SetPosition({-20, 0, 0});
    EXPECT_EQ(Names(Physics::OverlapSphere({-20, 0, 1}, 0.1f)), std::vector<std::string>{"Hand"});
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 1}, 0.1f).empty());
}

// Queries that pass over triggers leave moved triggers waiting; whoever looks at them later, or a
// trigger made solid meanwhile, must still find them where they are now.
TEST(QueryTest, TriggersMovedBehindQueriesThatSkipThemAreFoundWhereTheyAre)
{
    World world;
    world.LoadScene("s", [] { MakeBox("Gate", {0, 0, 0}, {1, 1, 1}, 0, true); });
    Collider& gate = *GameObject::Find("Gate")->GetComponent<Collider>();
    RaycastHit hit;
    const Vector3 above{0, 20, 0}, down{0, -1, 0};

    gate.transform().SetPosition({0, 10, 0});
    // The skipping query comes first on purpose. It must not use up the pending move, which the
    // next query needs in order to find the gate's top at 10.5.
    EXPECT_FALSE(Physics::Raycast(above, down, hit, 100, AllLayers, QueryTriggerInteraction::Ignore));
    ASSERT_TRUE(Physics::Raycast(above, down, hit, 100, AllLayers, QueryTriggerInteraction::Collide));
    EXPECT_NEAR(hit.point.y, 10.5f, 1e-4f);

    gate.transform().SetPosition({0, 5, 0});
    EXPECT_FALSE(Physics::Raycast(above, down, hit, 100, AllLayers, QueryTriggerInteraction::Ignore));
    // Becomes solid while a move is still waiting, then moves again. The ray must meet the last
    // position, 3 + 0.5, and neither of the earlier ones.
    gate.SetIsTrigger(false);
    gate.transform().SetPosition({0, 3, 0});
    ASSERT_TRUE(Physics::Raycast(above, down, hit, 100, AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-4f);

    gate.SetIsTrigger(true);
    gate.transform().SetPosition({0, 7, 0});
    EXPECT_FALSE(Physics::Raycast(above, down, hit, 100, AllLayers, QueryTriggerInteraction::Ignore));
    // This time a step runs between the skipping query and the one that looks, and the move to y =
    // 7 must survive that too.
    world.RunFrames(1);
    ASSERT_TRUE(Physics::Raycast(above, down, hit, 100, AllLayers, QueryTriggerInteraction::Collide));
    EXPECT_NEAR(hit.point.y, 7.5f, 1e-4f);
}

std::string BoxName(int i)
{
    std::string name = "B";
    name += std::to_string(i);
    return name;
}

// Returns names, not colliders, because the world and its objects are gone once the function ends.
// Each call starts from a fresh world, so two calls can be compared.
std::vector<std::string> OverlapNamesOfAScrambledScene()
{
    World world;
    // The positions come from (i * 5) % 12 - 6: boxes 0, 1, 2 and 3 land at -6, -1, 4 and -3. As 5
    // and 12 share no factor, the twelve boxes get twelve different places.
    world.LoadScene(
        "s",
        []
        {
            // Creation order differs from both position and distance order.
            for (int i = 0; i < 12; ++i)
                MakeBox(BoxName(i), {static_cast<float>((i * 5) % 12) - 6, 0, 0}, {0.5f, 0.5f, 0.5f});
        });
    world.RunFrames(3);
    Collider* first = GameObject::Find("B0")->GetComponent<Collider>();
    first->SetEnabled(false);
    first->SetEnabled(true); // re-entering the world keeps its place in the order
    // A radius of 20 takes in the whole line of boxes, so the names show the order alone.
    return Names(Physics::OverlapSphere({0, 0, 0}, 20));
}

TEST(QueryTest, OverlapResultsComeInCreationOrderRunAfterRun)
{
    const std::vector<std::string> first = OverlapNamesOfAScrambledScene();
    const std::vector<std::string> second = OverlapNamesOfAScrambledScene();
    std::vector<std::string> created;
    for (int i = 0; i < 12; ++i)
        created.push_back(BoxName(i));
    // Checks the order itself first, then that a second run repeats it.
    EXPECT_EQ(first, created);
    EXPECT_EQ(second, first);
}

TEST(LayerMaskTest, NamesNumbersAndMasks)
{
    const std::pair<const char*, int> named[] = {
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},
        {"UI", 5},      {"HurtBox", 8},       {"Interactable", 10},  {"Carried", 11},
        {"Player", 12}, {"Enemy", 13}};
    for (const auto& [name, layer] : named)
    {
        EXPECT_EQ(LayerMask::NameToLayer(name), layer) << name;
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
    }
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    // Number 3 has no name, and 32 and -1 are not layer numbers. Each gives an empty string, while
    // an unknown name above gives -1.
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    // An unknown name adds no bit, so the mask is 256 + 16 = 272.
    EXPECT_EQ(LayerMask::GetMask({"HurtBox", "Water", "Nope"}), (1 << 8) | (1 << 4));
    // The exclusive or keeps the bits in which the two masks differ: just bit 2, the "Ignore
    // Raycast" layer.
    EXPECT_EQ(DefaultRaycastLayers ^ AllLayers, 1 << 2);
}
} // namespace
} // namespace platform::test
