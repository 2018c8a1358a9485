/*
 * Drives navigation agents across the walled floor and checks planning, motion limits, stopping,
 * warping, transform coupling, avoidance and repeatability. Tests usually spawn an agent on the
 * mesh the fixture has built, set a destination, then advance the world and read the agent back.
 * Assertions placed before the first frame require an effect from the call itself, while motion is
 * judged after frames have run. Planned lengths are checked against the corners from
 * NavMesh::CalculatePath. The determinism test builds its own worlds because it must start twice
 * from nothing.
 */
#include "tests/platform/navigation/NavFixture.h"

#include "platform/runtime/Time.h"

#include <cmath>

using namespace platform;
using namespace platform::test;

namespace
{
// Seconds per simulated frame, as the speed, distance and turning bounds below assume: 100 frames
// make 2 s.
constexpr float kFrame = 0.02f;
const Vector3 kSouth(0, 0, -5), kNorth(0, 0, 5);

// A straight line south to north crosses the wall, so the path must round one of its ends.
bool CrossesWall(const Vector3& from, const Vector3& to)
{
    // A point at z = 0 counts as north. Past this check the two z values differ, so the division
    // below cannot be by zero.
    if ((from.z < 0) == (to.z < 0)) return false;
    // Fraction of the segment at which it meets z = 0. From (0, -5) to a corner at (6.5, 0), t =
    // -5 / -5 = 1, so x = 6.5 there, which is outside the wall's half-length of 6.
    const float t = from.z / (from.z - to.z);
    return std::abs(from.x + (to.x - from.x) * t) < 6.0f;
}
} // namespace

TEST_F(NavTest, PlanningIsImmediateAndGoesAroundTheWall)
{
    NavMeshAgent& agent = Spawn(kSouth);
    ASSERT_TRUE(agent.IsOnNavMesh());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(kSouth, kNorth, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);

    ASSERT_TRUE(agent.SetDestination(kNorth));
    // Valid in the same frame, before the agent has moved.
    EXPECT_TRUE(agent.HasPath());
    EXPECT_FALSE(agent.PathPending());
    const float planned = agent.RemainingDistance();
    EXPECT_NEAR(planned, PathLength(path.corners), 0.05f);
    // Going from x = 0 out to |x| = 6 and back costs 12 m in x alone, so any shorter plan would
    // have to pass through the wall.
    EXPECT_GT(planned, 2 * 6.0f) << "rounds an end of the wall, not through it";
    // The steering target is the corner at the wall's end, clear of the wall by the agent radius.
    const Vector3 steer = agent.SteeringTarget();
    // The absolute value accepts either end, since start and goal are both at x = 0 and the two
    // ways round are equally long. 6.5 is the wall's end at 6 plus the 0.5 m radius.
    EXPECT_NEAR(std::abs(steer.x), 6.5f, 0.3f);
    EXPECT_NEAR(steer.z, 0.0f, 0.8f);
    EXPECT_FALSE(CrossesWall(kSouth, steer));

    Vector3 last = agent.transform().Position();
    // The condition also does the checking: each poll tests the segment from the previous
    // position, so a step that jumps the wall is caught even when both of its ends are on free
    // floor.
    const bool arrived = world.RunUntil(
        [&] {
            const Vector3 now = agent.transform().Position();
            EXPECT_FALSE(CrossesWall(last, now)) << "stepped through the wall at " << now.x << ", " << now.z;
            last = now;
            return agent.RemainingDistance() < 0.05f && glm::length(agent.Velocity()) < 0.05f;
        },
        20);
    EXPECT_TRUE(arrived);
    // The height may be off by the surface tolerance, so that is added to the 0.05 m arrival
    // threshold.
    EXPECT_LT(glm::length(agent.transform().Position() - kNorth), 0.05f + kSurfaceTolerance);
}

TEST_F(NavTest, RemainingDistanceShrinksToTheStoppingDistanceAndTheAgentHolds)
{
    NavMeshAgent& agent = Spawn(kSouth);
    agent.SetStoppingDistance(2);
    ASSERT_TRUE(agent.SetDestination(kNorth));
    float previous = agent.RemainingDistance();
    int frames = 0;
    // The velocity is still zero before the first step, so the loop is forced through five frames;
    // without that it would end at once. The cap of 1000 stops a run that never settles, and the
    // assertion after the loop tells the two exits apart.
    for (; frames < 1000 && (glm::length(agent.Velocity()) > 1e-3f || frames < 5); ++frames)
    {
        world.RunFrames(1);
        const float now = agent.RemainingDistance();
        // The small slack allows for slight growth between frames, but not for a detour or a plan
        // that gets longer.
        ASSERT_LE(now, previous + 0.02f) << "frame " << frames;
        // The steering target is a corner ahead on the path, never farther than the path's end.
        ASSERT_LE(glm::length(agent.SteeringTarget() - agent.NextPosition()), now + 0.01f);
        previous = now;
    }
    ASSERT_LT(frames, 1000);
    EXPECT_LE(agent.RemainingDistance(), 2.0f + 0.01f);
    EXPECT_GT(agent.RemainingDistance(), 1.5f) << "brakes at the stopping distance, not at the end";
    EXPECT_TRUE(agent.HasPath());
    // Sampled after the agent has settled, so the following second measures drift or creep rather
    // than the end of braking.
    const Vector3 held = agent.transform().Position();
    world.RunFor(1);
    EXPECT_LT(glm::length(agent.transform().Position() - held), 1e-3f);
}

TEST_F(NavTest, SpeedAndAccelerationBoundTheMotion)
{
    NavMeshAgent& agent = Spawn({-8, 0, -8});
    agent.SetSpeed(2);
    agent.SetAcceleration(4);
    agent.SetUpdateRotation(false);
    // A straight 16 m run clear of the wall. The 2 s simulated below cover about 3.5 m, so braking
    // for the goal does not enter the measurements.
    ASSERT_TRUE(agent.SetDestination({8, 0, -8}));
    float fastest = 0, previousSpeed = 0;
    for (int i = 0; i < 100; ++i)
    {
        world.RunFrames(1);
        const float speed = glm::length(agent.Velocity());
        // At 4 m/s² one 0.02 s frame may add at most 0.08 m/s. Only gains are bounded; a drop in
        // speed passes.
        EXPECT_LE(speed - previousSpeed, 4 * kFrame + 1e-3f) << "frame " << i;
        fastest = std::max(fastest, speed);
        previousSpeed = speed;
    }
    EXPECT_NEAR(fastest, 2.0f, 0.01f);
    // Reaching 2 m/s at 4 m/s² takes 0.5 s and covers 0.5 m instead of the 1 m that full speed
    // would give. The expected x is therefore -8 + 4 - 0.5 = -4.5.
    EXPECT_NEAR(agent.transform().Position().x, -8 + 2 * (100 * kFrame) - 0.5f * 2 * 2 / 4, 0.1f)
        << "accelerates for 0.5 s, then cruises";
}

TEST_F(NavTest, StoppedAgentKeepsItsPathAndStandsStill)
{
    NavMeshAgent& agent = Spawn(kSouth);
    ASSERT_TRUE(agent.SetDestination(kNorth));
    // Gets the agent moving first, so that the stop has to brake it.
    world.RunFor(0.5);
    agent.SetIsStopped(true);
    world.RunFor(1); // time to brake
    const Vector3 held = agent.transform().Position();
    // Read after the braking second; taken earlier, it would include the distance covered while
    // slowing down.
    const float remaining = agent.RemainingDistance();
    world.RunFor(1);
    EXPECT_LT(glm::length(agent.transform().Position() - held), 1e-4f);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_NEAR(agent.RemainingDistance(), remaining, 1e-3f);

    // No new destination is given, so arrival shows that the kept path is resumed.
    agent.SetIsStopped(false);
    EXPECT_TRUE(world.RunUntil([&] { return agent.RemainingDistance() < 0.05f; }, 20));
}

TEST_F(NavTest, AgentStoppedFromTheStartNeverMoves)
{
    NavMeshAgent& agent = Spawn(kSouth);
    agent.SetIsStopped(true);
    ASSERT_TRUE(agent.SetDestination(kNorth));
    const Vector3 start = agent.transform().Position();
    world.RunFor(1);
    // Compared exactly, without a tolerance: the agent must not be nudged at all, even though it
    // has a path.
    EXPECT_EQ(agent.transform().Position(), start);
    EXPECT_EQ(agent.Velocity(), Vector3(0));
}

TEST_F(NavTest, WarpJumpsAndPlansAgainFromThere)
{
    NavMeshAgent& agent = Spawn(kSouth);
    ASSERT_TRUE(agent.SetDestination(kNorth));
    const float before = agent.RemainingDistance();

    // The destination stays at z = 5, so from z = 8 the new plan is a straight 3 m on the north
    // side, replacing one of over 12 m around the wall. No frame runs and no destination is set in
    // between.
    ASSERT_TRUE(agent.Warp({0, 0, 8}));
    const Vector3 warped = agent.transform().Position();
    EXPECT_LT(glm::length(warped - Vector3(0, 0, 8)), kSurfaceTolerance);
    EXPECT_EQ(agent.Velocity(), Vector3(0));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_NEAR(agent.RemainingDistance(), 3.0f, 0.05f) << "was " << before;

    // The floor ends at 10, far from this point. A refused warp must leave the agent exactly where
    // the successful one put it.
    EXPECT_FALSE(agent.Warp({40, 0, 40})) << "off the mesh";
    EXPECT_EQ(agent.transform().Position(), warped);
    EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST_F(NavTest, MovingDestinationIsFollowedAndReplannedAcrossTheWall)
{
    NavMeshAgent& agent = Spawn(kSouth);
    agent.SetStoppingDistance(0.5f);
    // A goal sliding along the south side, then jumping behind the wall.
    Vector3 goal(-8, 0, -5);
    for (int i = 0; i < 80; ++i)
    {
        // Advances before use, so the goals run from x = -7.9 to about 0. At 0.1 m per frame the
        // goal slides at 5 m/s.
        goal.x += 0.1f;
        ASSERT_TRUE(agent.SetDestination(goal));
        NavMeshPath fresh;
        // Planned from the agent's simulated position before the frame runs, so both lengths share
        // the same start and can be compared directly.
        ASSERT_TRUE(NavMesh::CalculatePath(agent.NextPosition(), goal, NavMesh::AllAreas, fresh));
        ASSERT_NEAR(agent.RemainingDistance(), PathLength(fresh.corners), 0.05f) << i;
        world.RunFrames(1);
    }
    ASSERT_TRUE(agent.SetDestination(kNorth));
    EXPECT_GT(agent.RemainingDistance(), 12.0f) << "planned around the wall at once";
    EXPECT_FALSE(CrossesWall(agent.NextPosition(), agent.SteeringTarget()));
    // The agent halts 0.5 m short because of its stopping distance, so waiting for a remaining
    // distance near zero would time out.
    EXPECT_TRUE(world.RunUntil([&] { return agent.RemainingDistance() <= 0.5f + 0.01f; }, 20));
}

TEST_F(NavTest, DestinationOffTheMeshIsRefusedAndTheOldPathKept)
{
    NavMeshAgent& agent = Spawn(kSouth);
    ASSERT_TRUE(agent.SetDestination({8, 0, -5}));
    // Within the floor's x and z range but 30 m up, so height alone makes it unreachable for the
    // lookup.
    EXPECT_FALSE(agent.SetDestination({0, 30, 0}));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_LT(glm::length(agent.Destination() - Vector3(8, 0, -5)), kSurfaceTolerance);
    agent.ResetPath();
    EXPECT_FALSE(agent.HasPath());
    // Without a path the distance is exactly 0, the same as on arrival, so code polling
    // RemainingDistance needs HasPath to tell the two apart.
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    EXPECT_EQ(agent.SteeringTarget(), agent.NextPosition());
}

TEST_F(NavTest, TransformCouplingFollowsTheSwitches)
{
    NavMeshAgent& offset = Spawn({-8, 0, -8}, "offset");
    offset.SetBaseOffset(1);
    NavMeshAgent& free = Spawn({-8, 0, -6}, "free");
    free.SetUpdatePosition(false);
    free.SetUpdateRotation(false);
    const Vector3 parked = free.transform().Position(); // snapped onto the mesh when it joined
    // Goals are relative to the simulated position, which sends both agents 10 m along +X wherever
    // they were snapped to.
    for (NavMeshAgent* a : {&offset, &free}) ASSERT_TRUE(a->SetDestination(a->NextPosition() + Vector3(10, 0, 0)));
    world.RunFor(1);

    EXPECT_NEAR(offset.transform().Position().y - offset.NextPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(offset.transform().Position().x, offset.NextPosition().x, 1e-4f);
    // Identity faces +Z, so facing +X is a 90 degree turn. This loose bound shows that a turn
    // happened; the next line pins its direction to within 1 degree.
    EXPECT_GT(math::Angle(offset.transform().Rotation(), math::Identity()), 80.0f) << "turned toward +X";
    EXPECT_LT(math::Angle(offset.transform().Forward(), {1, 0, 0}), 1.0f);

    EXPECT_GT(free.NextPosition().x, -7.0f) << "the simulation moves on";
    // The simulated agent has moved over a metre from x = -8, yet the transform must still match
    // its parked position exactly.
    EXPECT_EQ(free.transform().Position(), parked);
    EXPECT_EQ(free.transform().Rotation(), math::Identity());
    // The transform is compared with no frame in between, so the setter itself has to move it.
    free.SetUpdatePosition(true);
    EXPECT_EQ(free.transform().Position(), free.NextPosition()) << "snaps to the agent when switched on";
}

TEST_F(NavTest, RotationTurnsAtTheAngularSpeed)
{
    NavMeshAgent& agent = Spawn({-8, 0, -8});
    agent.SetAngularSpeed(90);
    ASSERT_TRUE(agent.SetDestination({8, 0, -8})); // due +X: 90 degrees from the initial facing
    world.RunFrames(10);
    // It starts turning once it moves faster than a crawl, at no more than 90 deg/s.
    const float turned = math::Angle(agent.transform().Rotation(), math::Identity());
    EXPECT_GT(turned, 0.0f);
    // Ten frames are 0.2 s, which allows 18 degrees. That is far short of the 90 needed, so the
    // limit is still in force when it is measured.
    EXPECT_LE(turned, 90 * 10 * kFrame + 0.01f);
}

TEST_F(NavTest, MovingTheTransformSlidesTheAgentAlongTheMesh)
{
    NavMeshAgent& agent = Spawn({0, 0, -2});
    agent.transform().SetPosition({0.3f, 0, -2});
    world.RunFrames(1);
    EXPECT_NEAR(agent.NextPosition().x, 0.3f, 1e-3f);
    // Pushed into the wall, it stops at the wall's clearance instead.
    agent.transform().SetPosition({0.3f, 0, 1});
    world.RunFrames(1);
    EXPECT_NEAR(agent.NextPosition().z, -0.8f, kEdgeTolerance);
    EXPECT_NEAR(agent.transform().Position().z, agent.NextPosition().z, 1e-4f);
}

TEST_F(NavTest, DisabledAgentLeavesTheMeshAndRejoinsWhereItStands)
{
    NavMeshAgent& agent = Spawn(kSouth);
    ASSERT_TRUE(agent.SetDestination(kNorth));
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.SetDestination(kNorth));
    EXPECT_FALSE(agent.Warp(kNorth));
    // Moved across the wall while disabled. On re-enabling, the agent must take its place from the
    // transform and not from its last simulated position.
    agent.transform().SetPosition({5, 0, 5});
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath()) << "a re-enabled agent starts without a path";
    EXPECT_LT(glm::length(agent.NextPosition() - Vector3(5, 0, 5)), kSurfaceTolerance);
}

TEST_F(NavTest, AgentsAvoidEachOtherHeadOn)
{
    // Both agents share the line z = -5 in opposite directions, so without avoidance their centres
    // would nearly meet.
    NavMeshAgent& a = Spawn({-8, 0, -5}, "a");
    NavMeshAgent& b = Spawn({8, 0, -5}, "b");
    ASSERT_TRUE(a.SetDestination({8, 0, -5}));
    ASSERT_TRUE(b.SetDestination({-8, 0, -5}));
    float closest = INFINITY;
    const bool done = world.RunUntil(
        [&] {
            // The smallest gap is gathered inside the condition, as the final positions say
            // nothing about the passing. Two 0.5 m radii touch at 1.0 m, so the 0.8 bound
            // tolerates a slight overlap.
            closest = std::min(closest, glm::length(a.NextPosition() - b.NextPosition()));
            return a.RemainingDistance() < 0.1f && b.RemainingDistance() < 0.1f;
        },
        30);
    EXPECT_TRUE(done);
    EXPECT_GT(closest, 0.8f) << "two 0.5 m agents pass each other";
}

TEST_F(NavTest, CrowdGrowsPastItsFirstCapacity)
{
    std::vector<NavMeshAgent*> agents;
    // Ten rows of twenty, 1 m apart in x and 0.4 m in z. Agent 25, for example, stands at x =
    // -4.5, z = -9.1.
    for (int i = 0; i < 200; ++i)
        agents.push_back(&Spawn({-9.5f + (i % 20), 0, -9.5f + 0.4f * (i / 20)}));
    ASSERT_TRUE(agents.front()->SetDestination({0, 0, 8}));
    for (NavMeshAgent* a : agents) EXPECT_TRUE(a->IsOnNavMesh());
    EXPECT_TRUE(agents.front()->HasPath()) << "paths survive the crowd being rebuilt";
    world.RunFrames(5);
    EXPECT_GT(agents.front()->NextPosition().z, -9.5f);
}

TEST(NavDeterminism, SameInputsGiveTheSamePositions)
{
    auto run = [] {
        World world;
        const Soup s = WalledFloor();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // lambda returns a vector.
        EXPECT_TRUE(NavMesh::Build(s.vertices, s.indices));
        world.LoadScene("Nav", [] {});
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 8; ++i)
        {
            GameObject& g = GameObject::Create("agent");
            g.transform().SetPosition({-7.0f + 2 * i, 0, -6});
            agents.push_back(&g.AddComponent<NavMeshAgent>());
        }
        std::vector<Vector3> out;
        for (int frame = 0; frame < 200; ++frame)
        {
            // Goals depend only on frame and index, so both runs get the same input. Near x = -8
            // they fall within the pillar's footprint; the result is not checked, and a refused
            // goal leaves the earlier path in place.
            for (size_t i = 0; i < agents.size(); ++i)
                agents[i]->SetDestination({std::sin(frame * 0.05f + i) * 8, 0, 6});
            world.RunFrames(1);
        }
        for (NavMeshAgent* a : agents) out.push_back(a->transform().Position());
        return out;
    };
    // The vectors are compared exactly, so any dependence on state left over from the first run,
    // or on timing, shows up as a failure.
    EXPECT_EQ(run(), run());
}
