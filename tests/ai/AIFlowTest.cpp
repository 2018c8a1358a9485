/*
 * Plays one whole fight with the real actions and conditions instead of stubs. ThugGraph wires
 * them into states that log their name on entry, and the test gives that graph to a spawned enemy
 * with a two-point patrol route. It then moves the hero from far away to just in front of the thug
 * and lets the world run until the log shows a full round from reaction to attack and back to
 * circling.
 */
#include "tests/ai/AIFixture.h"

#include "ai/AttackAction.h"
#include "ai/AttackCondition.h"
#include "ai/AttackResetCondition.h"
#include "ai/BattleWanderingAction.h"
#include "ai/BattleWanderingCondition.h"
#include "ai/BattleWanderingReadingForAttackCondition.h"
#include "ai/BattleWanderingState.h"
#include "ai/ChaseAction.h"
#include "ai/ChaseCondition.h"
#include "ai/DeathCondition.h"
#include "ai/LookForPlayerCondition.h"
#include "ai/PatrolAction.h"
#include "ai/ReactionAction.h"
#include "ai/WaypointPatrolTimer.h"
#include "combat/CombatMechanics.h"

namespace game::test
{
using namespace platform;

namespace
{
/// A state that writes its name to a log as it is entered.
template <class Base> struct Named : Base
{
    std::string name;
    std::vector<std::string>* log = nullptr;
    // Hands on to Base after logging, so the wrapped state's own entry work still runs; without
    // that call, circling would lose what BattleWanderingState does on entry.
    void OnStateEnter(AIController& controller) override
    {
        log->push_back(name);
        Base::OnStateEnter(controller);
    }
};

/// The graph a street thug runs: patrol, react on sight, chase, circle, charge when ready,
/// attack a combo and circle again; dead from anywhere.
struct ThugGraph
{
    // The states keep a pointer to this member, so the graph must stay in place, uncopied, for as
    // long as one of them can be entered.
    std::vector<std::string> log;
    std::shared_ptr<AIState> remain = std::make_shared<AIState>();
    std::vector<std::shared_ptr<AIState>> states;

    template <class Base = AIState> std::shared_ptr<Named<Base>> State(const std::string& name)
    {
        auto s = std::make_shared<Named<Base>>();
        s->name = name;
        s->log = &log;
        states.push_back(s);
        return s;
    }

    std::shared_ptr<AIState> Build()
    {
        auto patrol = State("patrol"), reaction = State("reaction"), chase = State("chase"),
             charge = State("charge"), attack = State("attack"), death = State("death");
        auto circling = State<BattleWanderingState>("circling");
        auto dead = std::make_shared<DeathCondition>();
        auto sees = std::make_shared<LookForPlayerCondition>();
        auto inChase = std::make_shared<ChaseCondition>();
        auto inBattle = std::make_shared<BattleWanderingCondition>();
        auto taunt = std::make_shared<ReactionAction>();
        taunt->ReactionAnimationName = "Taunt";

        patrol->Actions = {std::make_shared<PatrolAction>()};
        // Death comes last because every transition is asked and the last one that leaves decides:
        // a thug who sees the hero in the frame his death is noticed enters reaction and then
        // death.
        patrol->Transitions = {{sees, reaction, remain}, {dead, death, remain}};
        reaction->Actions = {taunt};
        // Both answers name a state, so asking this leaves the reaction either way: to chase, or
        // back to patrol.
        reaction->Transitions = {{inChase, chase, patrol}};
        chase->Actions = {std::make_shared<ChaseAction>()};
        chase->Transitions = {{inBattle, circling, remain}, {inChase, remain, patrol}, {dead, death, remain}};
        circling->Actions = {std::make_shared<BattleWanderingAction>()};
        // If he gets ready in the same update in which the battle condition fails, charge is
        // entered first and the second entry then sends him on to chase.
        circling->Transitions = {
            {std::make_shared<BattleWanderingReadingForAttackCondition>(), charge, remain},
            {inBattle, remain, chase},
            {dead, death, remain}};
        charge->Actions = {std::make_shared<ChaseAction>()};
        // There is no range condition here: a charge ends in an attack or in death.
        charge->Transitions = {{std::make_shared<AttackCondition>(), attack, remain}, {dead, death, remain}};
        attack->Actions = {std::make_shared<AttackAction>()};
        attack->Transitions = {{std::make_shared<AttackResetCondition>(), circling, remain},
                               {dead, death, remain}};
        return patrol;
    }
};

/// Whether `want` appears in `log` in order, other entries allowed in between.
bool InOrder(const std::vector<std::string>& log, const std::vector<std::string>& want)
{
    // Index of the name still waited for. Wanting reaction, chase, circling, charge from a log of
    // reaction, chase, circling, chase, circling, charge, it climbs to 3, ignores the second chase
    // and circling, and reaches 4 at charge. An empty `want` is found in any log.
    size_t next = 0;
    for (const std::string& entry : log)
        if (next < want.size() && entry == want[next]) ++next;
    return next == want.size();
}

std::string Join(const std::vector<std::string>& log)
{
    std::string out;
    for (const std::string& s : log)
        out += s + " ";
    return out;
}
} // namespace

TEST_F(AITest, AThugPatrolsSeesTheHeroChasesCirclesAndAttacksFromTheRing)
{
    ThugGraph graph;
    const std::shared_ptr<AIState> start = graph.Build();
    auto route = std::make_shared<TransformRuntimeSet>();
    for (Vector3 p : {Vector3(-8, 0, -6), Vector3(8, 0, -6)})
    {
        GameObject& w = GameObject::Create("Waypoint");
        w.transform().SetPosition(p);
        w.AddComponent<WaypointPatrolTimer>();
        route->Add(w.transform());
    }
    configure = [&](AIController& ai)
    {
        ai.CurrentState = start;
        // Must be the marker the graph's transitions use. With the fixture's own `remain` left in
        // place, the graph's marker would be taken for a state to enter.
        ai.RemainInState = graph.remain;
        ai.Waypoints = route;
        ai.WanderReadyForAttackTime = 3;
    };
    // Far away at first, so the thug patrols.
    PlaceHero({0, 0, 30}, 180);
    AIController& ai = Spawn({0, 0, -6}, 90);
    // Either waypoint is 8 m away, and at up to 3 m/s four seconds allow 12 m, enough to reach one
    // and turn to the next.
    world.RunFor(4);
    EXPECT_EQ(graph.log, std::vector<std::string>{})
        << "patrolling is the start state, entered without its hook";
    EXPECT_NE(ai.CurrentWaypoint, 0) << "the patrol moved on along its route";

    // The hero steps in front of him.
    const Vector3 at = ai.transform().Position() + ai.transform().Forward() * 4.0f;
    PlaceHero({at.x, 0, at.z}, math::EulerAngles(math::LookRotation(-ai.transform().Forward())).y);
    // The first circling is only the third entry of the shortest full round, so the size check
    // keeps the wait from ending there.
    ASSERT_TRUE(world.RunUntil([&] { return graph.log.size() >= 6 && graph.log.back() == "circling"; }, 40))
        << Join(graph.log);
    EXPECT_TRUE(InOrder(graph.log, {"reaction", "chase", "circling", "charge", "attack", "circling"}))
        << Join(graph.log);
    EXPECT_LE(ai.DistanceToPlayer(), ai.m_WanderingTargetArea + ai.m_WanderingTargetAreaOffset);
}
} // namespace game::test
