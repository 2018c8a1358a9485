#include "tests/ai/AIFixture.h"

#include "ai/ChaseAction.h"

#include "platform/physics/Rigidbody.h"

namespace game::test
{
using namespace platform;

namespace
{
/// The arena with a 6 m block (x 8 to 14, z -3 to 3) whose roof is a navmesh island of its own.
struct OffMeshTest : AITest
{
    void Geometry() override
    {
        GameObject& block = GameObject::Create("Block");
        block.transform().SetPosition({11, 3, 0});
        block.AddComponent<BoxCollider>().SetSize({6, 6, 6});
    }
};
} // namespace

TEST_F(OffMeshTest, AnUnreachableGoalIsApproachedToTheNearestReachablePointAndStoodAt)
{
    struct Case
    {
        const char* what;
        Vector3 hero;
        /// Where the chaser should end up standing, along x.
        float minX, maxX;
    };
    const Case cases[] = {
        // The path ends at the foot of the block, on whichever side is nearest the goal.
        {"the hero on the roof", {11, 6, 0}, 4.5f, 17.5f},
        // Nothing of the mesh near the goal: the nearest mesh point is the ground's edge.
        {"the hero hovering past the ground's edge", {24, 3, 0}, 15, 19.6f},
    };
    auto chase = std::make_shared<AIState>();
    chase->Actions = {std::make_shared<ChaseAction>()};
    configure = [&](AIController& ai) { ai.CurrentState = chase; };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PlaceHero(c.hero);
        const Ref<AIController> ai(Spawn({-6, 0, 0}));
        world.RunFor(25);
        const Vector3 settled = ai->transform().Position();
        EXPECT_TRUE(ai->ReachDestination());
        EXPECT_GT(settled.x, c.minX);
        EXPECT_LT(settled.x, c.maxX);
        EXPECT_FALSE(settled.x > 7.6f && settled.x < 14.4f && std::abs(settled.z) < 3.4f)
            << "inside the block";
        world.RunFor(2);
        EXPECT_LT(math::Distance(ai->transform().Position(), settled), 0.05f)
            << "stands still instead of pushing on";
        const Vector3 v = ai->GetComponent<Rigidbody>()->Velocity();
        EXPECT_LT(std::hypot(v.x, v.z), 0.05f);
        ai->DestroyAI();
        world.RunFrames(2);
    }
}
} // namespace game::test
