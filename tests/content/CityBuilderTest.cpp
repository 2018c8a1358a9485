/*
 * Turns a generated city layout into scene objects and probes the result with raycasts and navmesh
 * samples, so the plan's numbers are compared with real colliders. GenerateCity makes the plan
 * first, then BuildCity runs inside the LoadScene callback to fill the scene. The tests share seed
 * 5 and the default settings, which keeps the probed city the same from run to run.
 */
#include "content/city/CityBuilder.h"
#include "support/World.h"

#include "platform/navigation/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

using namespace content;
using namespace platform;

TEST(CityBuilder, RooftopsAreSolidLandingSurfacesAndTheWaterIsOnItsLayer)
{
    test::World w;
    const CityLayout layout = GenerateCity(CitySettings{}, 5);
    BuiltCity built;
    w.LoadScene("City", [&] { built = BuildCity(layout); });
    w.RunFrames(1);

    ASSERT_FALSE(layout.rooftops.empty());
    for (const Vector3& roof : layout.rooftops)
    {
        RaycastHit hit;
        // The ray starts 30 above the roof and reports the first thing it meets, so an object
        // covering the roof fails the height check just as a missing collider does.
        ASSERT_TRUE(Physics::Raycast(roof + Vector3(0, 30, 0), {0, -1, 0}, hit, 100.0f));
        EXPECT_NEAR(hit.point.y, roof.y, 0.05f);
    }

    // Lies 20 beyond the city's edge on the negative z side; a halfExtent of 100 would give z =
    // -120.
    const Vector3 overWater{0, 5, -layout.halfExtent - 20};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(overWater, {0, -1, 0}, hit, 50.0f));
    EXPECT_EQ(hit.collider->gameObject().Layer(), LayerMask::NameToLayer("Water"));

    ASSERT_TRUE(Physics::Raycast(built.playerStart->Position() + Vector3(0, 2, 0), {0, -1, 0}, hit, 10.0f));
    EXPECT_NEAR(hit.point.y, 0.0f, 0.05f) << "the hero starts on the street";
    EXPECT_EQ(built.spawnPoints.size(), layout.spawnPoints.size());
}

TEST(CityBuilder, EnemiesCanReachEverySpawnPointFromTheNavmesh)
{
    test::World w;
    const CityLayout layout = GenerateCity(CitySettings{}, 5);
    w.LoadScene("City", [&] { BuildCity(layout); });
    for (const Vector3& p : layout.spawnPoints)
    {
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 1.0f, NavMesh::AllAreas)) << p.x << "," << p.z;
    }
}

// Nobody runs, swims or flies out of the city: every way out above the roofs and over the water
// meets the border, and the water next to the quay stays inside it.
TEST(CityBuilder, TheCityIsWalledInOnEverySide)
{
    test::World w;
    const CitySettings settings;
    const CityLayout layout = GenerateCity(settings, 5);
    w.LoadScene("City", [&] { BuildCity(layout); });
    w.RunFrames(1);
    const float half = layout.halfExtent;

    // True only when the border is the first thing hit, so anything standing in front of it gives
    // false.
    auto borderAlong = [](Vector3 from, Vector3 direction, float reach) {
        RaycastHit hit;
        return Physics::Raycast(from, glm::normalize(direction), hit, reach) &&
               hit.collider->gameObject().Name() == "Border";
    };
    // Sixteen steps of 22.5 degrees make a full circle; i = 4 is 90 degrees, straight along x.
    for (int i = 0; i < 16; ++i)
    {
        const float a = static_cast<float>(i) * 22.5f * math::Deg2Rad;
        // A square's corner is about 1.41 half widths from its centre, so a reach of 1.5 covers
        // the diagonals too. Starting 20 above the maximum building height keeps buildings out of
        // the ray's way.
        EXPECT_TRUE(borderAlong({0, settings.maxBuildingHeight + 20, 0}, {std::sin(a), 0, std::cos(a)}, half * 1.5f))
            << "direction " << i;
    }
    const Vector3 offQuay{0, layout.waterLevel + 1, -half - 3};
    // The ray starts 3 beyond the edge, so this check and the next place the border between
    // seaReach - 1 and seaReach + 5 from the edge.
    EXPECT_TRUE(borderAlong(offQuay, {0, 0, -1}, settings.seaReach + 2));
    EXPECT_FALSE(borderAlong(offQuay, {0, 0, -1}, settings.seaReach - 4)) << "some water stays reachable";
    for (const float side : {-1.0f, 1.0f})
        EXPECT_TRUE(borderAlong(offQuay, {side, 0, 0}, half + 5));
}
