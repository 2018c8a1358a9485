/*
 * Runs the enemy AI's actions on a spawned AIController, either by calling Act directly or by
 * putting the action in a state and letting the world's frames drive it. The configure hook is set
 * before Spawn and gives the enemy its starting state, route or alert marker. The tests then read
 * the controller's fields, its animator, its combat component or its place relative to the hero.
 */
#include "tests/ai/AIFixture.h"

#include "ai/AttackAction.h"
#include "ai/AttackResetCondition.h"
#include "ai/BattleWanderingAction.h"
#include "ai/BattleWanderingState.h"
#include "ai/ChaseAction.h"
#include "ai/DeathCondition.h"
#include "ai/PatrolAction.h"
#include "ai/ReactionAction.h"
#include "ai/WaypointPatrolTimer.h"
#include "combat/CombatMechanics.h"
#include "combat/HitData.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Random.h"
#include "platform/tween/TweenAnimation.h"

namespace game::test
{
using namespace platform;

namespace
{
struct ActionTest : AITest
{
    // Keeps the states alive until the test ends, whatever the controller itself holds on to.
    std::vector<std::shared_ptr<AIState>> graph;

    // Builds a state without transitions, so an enemy stays in it unless the test adds some.
    std::shared_ptr<AIState> StateDoing(std::vector<std::shared_ptr<AIAction>> actions)
    {
        auto s = std::make_shared<AIState>();
        s->Actions = std::move(actions);
        graph.push_back(s);
        return s;
    }

    /// A route of waypoints, each with its wait.
    std::shared_ptr<TransformRuntimeSet> Route(std::vector<Vector3> points, float wait)
    {
        // The order in which points are added is the patrol order, and CurrentWaypoint is an index
        // into it.
        auto route = std::make_shared<TransformRuntimeSet>();
        for (size_t i = 0; i < points.size(); ++i)
        {
            GameObject& w = GameObject::Create("Waypoint" + std::to_string(i));
            w.transform().SetPosition(points[i]);
            w.AddComponent<WaypointPatrolTimer>().waitTimer = wait;
            route->Add(w.transform());
        }
        return route;
    }
};
} // namespace

TEST_F(ActionTest, ChaseLocksOnWithinItsRadiusInclusive)
{
    AIController& ai = Spawn({0, 0, 0});
    ChaseAction chase;
    // The order of the distances matters. The lock taken at 5 m must be dropped at 5.01 m and
    // taken again at 3 m; strafing, target and speed are set at all three.
    for (const auto& [distance, locked] :
         {std::pair{5.0f, true}, std::pair{5.01f, false}, std::pair{3.0f, true}})
    {
        PlaceHero({0, 0, distance});
        ai.transform().SetPosition({0, 0, 0});
        ai.Straf = false;
        chase.Act(ai);
        EXPECT_EQ(ai.character->LockOn.Get() == hero.Get(), locked) << distance << " m";
        EXPECT_TRUE(ai.Straf);
        EXPECT_EQ(ai.target.Get(), hero.Get());
        EXPECT_EQ(ai.CurrentMoveSpeed, chase.ChaseSpeed);
    }
}

TEST_F(ActionTest, ChasingRunsAtTheHeroAndStandsAtTheStoppingDistance)
{
    configure = [&](AIController& ai) { ai.CurrentState = StateDoing({std::make_shared<ChaseAction>()}); };
    // From 12 m the enemy has about 10 m to walk to its stopping distance of 2, ten seconds at 1
    // m/s. The 12 s run leaves it time to settle.
    PlaceHero({0, 0, 12}, 180);
    AIController& ai = Spawn({0, 0, 0});
    // Without root motion the body walks at MoveSpeed (1 m/s) times its input.
    world.RunFor(12);
    EXPECT_TRUE(ai.ReachDestination());
    const float d = ai.DistanceToPlayer();
    EXPECT_GT(d, ai.StoppingDistance - 0.3f);
    EXPECT_LT(d, ai.StoppingDistance + 0.6f);
    EXPECT_LT(math::Angle(ai.transform().Forward(), hero->Position() - ai.transform().Position()), 10.0f)
        << "locked on, the strafing body faces the hero";
}

TEST_F(ActionTest, PatrolWalksTheLoopAndWaitsAtEachWaypoint)
{
    auto route = Route({{6, 0, 0}, {6, 0, 6}, {0, 0, 6}}, 0.5f);
    configure = [&](AIController& ai)
    {
        ai.CurrentState = StateDoing({std::make_shared<PatrolAction>()});
        ai.Waypoints = route;
    };
    AIController& ai = Spawn({0, 0, 0});
    std::vector<int> visited;
    bool wasStaying = false;
    world.RunUntil(
        [&]
        {
            // Records only the frame on which Stay turns on, so a wait of half a second adds one
            // entry and not one per frame.
            if (ai.Stay && !wasStaying) visited.push_back(ai.CurrentWaypoint);
            wasStaying = ai.Stay;
            // Five waits on a route of three take the index past its end, from 2 back to 0.
            return visited.size() >= 5;
        },
        60);
    // The index moves on as the wait starts; the first wait happens where the enemy stands.
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 0, 1, 2}));
    // The run ended on the frame where the fifth wait began, so the enemy is still waiting here.
    EXPECT_TRUE(ai.StopAgent()) << "waiting stops the agent";
    EXPECT_FALSE(ai.Straf);
}

TEST_F(ActionTest, ARouteOfOneWaypointWaitsThereAgainAndAgain)
{
    auto route = Route({{5, 0, 0}}, 0.2f);
    configure = [&](AIController& ai)
    {
        ai.CurrentState = StateDoing({std::make_shared<PatrolAction>()});
        ai.Waypoints = route;
    };
    AIController& ai = Spawn({0, 0, 0});
    world.RunFor(8);
    // Moving on from the only waypoint wraps the index back to 0, so the enemy keeps the same
    // goal.
    EXPECT_EQ(ai.CurrentWaypoint, 0);
    EXPECT_LT(math::Distance(ai.transform().Position(), {5, 0, 0}), ai.StoppingDistance + 0.5f);
}

TEST_F(ActionTest, PatrolWithoutARouteLeavesTheLastStateSettings)
{
    AIController& ai = Spawn({0, 0, 0});
    // Chasing first writes the target, strafing and speed, so anything patrol changed would show
    // below. With a route, patrol turns strafing off.
    ChaseAction().Act(ai);
    PatrolAction().Act(ai);
    EXPECT_EQ(ai.target.Get(), hero.Get());
    EXPECT_TRUE(ai.Straf);
    EXPECT_EQ(ai.CurrentMoveSpeed, 1);
}

TEST_F(ActionTest, AReactionPlaysOncePerVisitAndShowsTheAlert)
{
    configure = [&](AIController& ai)
    {
        GameObject& marker = GameObject::Create("Alert", ai.transform());
        auto& tween = marker.AddComponent<TweenAnimation>();
        tween.id = "AttackAlert";
        tween.animationType = TweenAnimation::AnimationType::Scale;
        tween.endValueV3 = Vector3(2);
        // Must not play by itself: the alert may appear only when the action asks for it.
        tween.autoPlay = false;
        ai.AttackAlert = tween;
    };
    AIController& ai = Spawn({0, 0, 0});
    ASSERT_FALSE(ai.AttackAlert->gameObject().ActiveSelf()) << "hidden at creation";
    ReactionAction react;
    react.ReactionAnimationName = "Taunt";
    react.Act(ai);
    EXPECT_TRUE(ai.Reacting);
    EXPECT_TRUE(ai.SingleReaction);
    EXPECT_TRUE(ai.AttackAlert->gameObject().ActiveSelf());
    world.RunFor(0.3);
    EXPECT_TRUE(ai.AttackAlert->GetTween().IsPlaying());
    EXPECT_EQ(Playing(*ai.m_Animator), "Taunt");

    world.RunFor(1.2); // the taunt has ended and cleared "Reaction"
    EXPECT_FALSE(ai.Reacting);
    // The reaction has ended, but SingleReaction is still set from the first call, so this call
    // must not start the taunt again.
    react.Act(ai);
    world.RunFrames(1);
    EXPECT_NE(Playing(*ai.m_Animator), "Taunt") << "once per visit of the state";
    // Leaving the state ends the visit. With SingleReactionState off, the next reaction must not
    // mark the visit as used.
    ai.OnStateExit();
    react.SingleReactionState = false;
    react.ReactionAnimationName.clear();
    react.Act(ai);
    EXPECT_TRUE(ai.Reacting) << "with no animation named it still reacts";
    EXPECT_FALSE(ai.SingleReaction);
}

TEST_F(ActionTest, WanderingPointsLieOnTheHerosRightHalfRing)
{
    AIController& ai = Spawn({0, 0, 0});
    PlaceHero({2, 0, -3}, 90);
    for (int i = 0; i < 200; ++i)
    {
        const Vector3 p = BattleWanderingAction::NewWanderingPoint(ai, 2, 4);
        // Turns the offset into the hero's own axes, where positive x is its right. The hero faces
        // 90 degrees away from the world's z axis, so a point picked in world axes would fail.
        const Vector3 local = glm::inverse(hero->Rotation()) * (p - hero->Position());
        // Height is left out, so only the distance along the ground counts against the ring of 2
        // to 4 m.
        const float r = std::hypot(local.x, local.z);
        ASSERT_GE(local.x, -0.05f) << "sample " << i << " lies on the hero's left";
        ASSERT_GT(r, 1.95f);
        ASSERT_LT(r, 4.05f);
    }
}

TEST_F(ActionTest, NoNavmeshNearTheRingGivesTheOrigin)
{
    AIController& ai = Spawn({0, 0, 0});
    PlaceHero({100, 0, 100});
    // The zero vector doubles as the answer when no point is found.
    EXPECT_EQ(BattleWanderingAction::NewWanderingPoint(ai, 2, 4), Vector3(0));
}

TEST_F(ActionTest, WanderingRestsAtEachPointAndFollowsAHeroWhoWalksOff)
{
    auto circling = std::make_shared<BattleWanderingState>();
    circling->Actions = {std::make_shared<BattleWanderingAction>()};
    graph.push_back(circling);
    PlaceHero({0, 0, 3}, 180);
    AIController& ai = Spawn({0, 0, 0});
    ai.TransitionToState(circling);
    world.RunFor(1);
    EXPECT_LT(math::Distance(ai.Wanderingtarget->Position(), ai.transform().Position()), 0.3f)
        << "the first point is where the enemy stood, to rest at";
    EXPECT_GT(ai.WanderingResttimer, 0.8f);
    // Brings the total to 2.2 s, by which time the first rest is over and a new point has been
    // picked.
    world.RunFor(1.2);
    const Vector3 point = ai.Wanderingtarget->Position();
    EXPECT_GT(math::Distance(point, ai.transform().Position()), 0.1f) << "a new point after the rest";
    EXPECT_LE(math::Distance(point, hero->Position()), 4.05f);

    // The hero moves 10 m: the point is replaced within the frame, without resting first.
    world.RunFrames(5);
    // Set by hand to a known value, so the exact comparison below shows that replacing the point
    // left the timer alone.
    ai.WanderingResttimer = 0.5f;
    PlaceHero({0, 0, 13}, 180);
    world.RunFrames(1);
    // The old point lay within about 4 m of the hero, who then moved 10 m, so it is now at least
    // some 6 m away. Only a new point can pass.
    EXPECT_LE(math::Distance(ai.Wanderingtarget->Position(), hero->Position()), 4.05f);
    EXPECT_EQ(ai.WanderingResttimer, 0.5f);
}

TEST_F(ActionTest, AnEnemyKilledMidAttackDiesAndAttacksNoMore)
{
    auto death = StateDoing({});
    auto attacking = StateDoing({std::make_shared<AttackAction>()});
    // The reset condition leads to remain on either outcome, so it is listed for what it does to
    // the combat. Only the death condition can leave this state.
    attacking->Transitions = {{std::make_shared<AttackResetCondition>(), remain, remain},
                              {std::make_shared<DeathCondition>(), death, remain}};
    configure = [&](AIController& ai)
    {
        ai.CurrentState = attacking;
        ai.DeathState = death;
    };
    PlaceHero({0, 0, 1.5f}, 180);
    AIController& ai = Spawn({0, 0, 0});
    CombatMechanics& combat = *ai.m_CombatMechains;
    // The killing hit must land during an attack, or the checks below would hold for an enemy that
    // never struck.
    ASSERT_TRUE(world.RunUntil([&] { return combat.AttackMode; }, 2)) << "the attack never started";

    HitData killing;
    killing.Damage = 1000;
    ai.m_CharacterHealth->Damage(killing);
    world.RunFrames(2);
    EXPECT_EQ(ai.CurrentState, death);
    EXPECT_FALSE(combat.AttackInput);
    EXPECT_TRUE(ai.StopAgent());
    world.RunFor(2);
    EXPECT_EQ(Playing(*ai.m_Animator), "Dying");
    // Checked again after 2 s, so an attack that started up once more after the death would show.
    EXPECT_FALSE(combat.AttackInput);
    EXPECT_EQ(combat.CurrentComboAttackCount, 0);
}
} // namespace game::test
