/*
 * Checks how an enemy's controller and states behave: which transition wins, which hooks and
 * actions run, when a new enemy goes live, and what enemies share through the static AllAIStop
 * flag and the controller registry. The state tests build small graphs from stub conditions,
 * states and actions, then either call UpdateState once by hand or let the world run frames. The
 * other tests put full enemies into the fixture's arena and read their fields back. Spawn itself
 * runs frames until the enemy is live, so values that must stay exact are set after the last
 * spawn.
 */
#include "tests/ai/AIFixture.h"

#include "ai/AIControllerList.h"
#include "ai/BattleWanderingReadingForAttackCondition.h"
#include "ai/BattleWanderingState.h"
#include "ai/ChaseAction.h"
#include "combat/CombatMechanics.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"

#include <algorithm>

namespace game::test
{
using namespace platform;

namespace
{
/// A condition whose answer the test sets; counts how often it is asked.
struct Answer : AICondition
{
    bool value = false;
    int asked = 0;
    bool Condition(AIController&) override
    {
        ++asked;
        return value;
    }
};

/// Writes its enter and exit hooks, and its action, to a shared log.
struct Recorded : AIState
{
    std::string name;
    // Not owned, and used unchecked by both hooks, so it must be set before the state can be
    // entered or left.
    std::vector<std::string>* log = nullptr;
    void OnStateEnter(AIController&) override { log->push_back("enter " + name); }
    void OnStateExit(AIController&) override { log->push_back("exit " + name); }
};
struct Mark : AIAction
{
    std::string name;
    std::vector<std::string>* log = nullptr;
    void Act(AIController&) override { log->push_back("act " + name); }
};

// Counts the registry entries whose Ref still reaches a controller. An entry left behind by a
// destroyed one is skipped, so the result can be lower than the registry's size.
int LiveControllers()
{
    return static_cast<int>(std::count_if(AIController::m_AIControllers.begin(),
                                          AIController::m_AIControllers.end(),
                                          [](const Ref<AIController>& c) { return static_cast<bool>(c); }));
}

struct StateMachineTest : AITest
{
    std::vector<std::string> log;
    std::vector<std::shared_ptr<AIState>> graph; // keeps the states the transitions point at

    std::shared_ptr<Recorded> State(const std::string& name)
    {
        auto s = std::make_shared<Recorded>();
        s->name = name;
        s->log = &log;
        graph.push_back(s);
        return s;
    }
    // Unlike a state, an action is not added to `graph`; the Actions list it is put in has to keep
    // it alive.
    std::shared_ptr<Mark> Action(const std::string& name)
    {
        auto a = std::make_shared<Mark>();
        a->name = name;
        a->log = &log;
        return a;
    }
};
} // namespace

TEST_F(StateMachineTest, EveryTransitionIsAskedAndTheLastThatLeavesDecides)
{
    auto a = State("A"), b = State("B"), c = State("C"), d = State("D");
    auto yes = std::make_shared<Answer>(), no = std::make_shared<Answer>();
    yes->value = true;
    a->Actions = {Action("a")};
    // Each entry is a condition, the state for true and the state for false, where `remain` means
    // no change. One update asks all three: the first moves A to B, the second moves on to C
    // although A is no longer current, and the third answers `remain`, so C stands.
    a->Transitions = {{yes, b, remain}, {yes, c, remain}, {no, d, remain}};
    AIController& ai = Spawn({0, 0, 0});
    // Set after Spawn, whose frames ran with the idle state. Assigning the field calls no hook, so
    // the log is still empty before the update.
    ai.CurrentState = a;
    ai.SingleReaction = true;

    a->UpdateState(ai);

    EXPECT_EQ(log, (std::vector<std::string>{"act a", "exit A", "enter B", "exit B", "enter C"}));
    EXPECT_EQ(ai.CurrentState, c);
    EXPECT_EQ(yes->asked, 2);
    EXPECT_EQ(no->asked, 1) << "the old state's last transition is still asked after two changes";
    EXPECT_FALSE(ai.SingleReaction) << "every change runs the controller's exit cleanup";
}

TEST_F(StateMachineTest, StayingRunsTheActionsEveryFrameAndNoHooks)
{
    auto a = State("A"), b = State("B");
    auto no = std::make_shared<Answer>(), yes = std::make_shared<Answer>();
    yes->value = true;
    a->Actions = {Action("a")};
    // Covers both ways of staying: a false answer that picks `remain` and a true answer that picks
    // it.
    a->Transitions = {{no, b, remain}, {yes, remain, remain}};
    configure = [&](AIController& ai) { ai.CurrentState = a; };
    AIController& ai = Spawn({0, 0, 0});
    // Drops the actions logged while Spawn waited for the enemy to go live; after that, five
    // frames must give exactly five entries.
    log.clear();
    world.RunFrames(5);
    EXPECT_EQ(ai.CurrentState, a);
    EXPECT_EQ(log, std::vector<std::string>(5, "act a"));
}

TEST_F(StateMachineTest, ReenteringTheCurrentStateRunsTheCleanupAndPutsTheWanderingGoalBack)
{
    auto circling = std::make_shared<BattleWanderingState>();
    auto yes = std::make_shared<Answer>();
    yes->value = true;
    // The target is the current state itself and not `remain`, so it counts as a change: the exit
    // and enter work is done although CurrentState ends up the same.
    circling->Transitions = {{yes, circling, remain}};
    AIController& ai = Spawn({3, 0, 2});
    ai.CurrentState = circling;
    // About 9.2 m away from the enemy at (3, 0, 2), so the goal passes the distance check only if
    // it is really put back.
    ai.Wanderingtarget->SetPosition({9, 0, 9});
    ai.WanderReadyForAttackTimer = 7;

    circling->UpdateState(ai);

    EXPECT_EQ(ai.CurrentState, circling);
    EXPECT_LT(math::Distance(ai.Wanderingtarget->Position(), ai.transform().Position()), 1e-4f);
    EXPECT_EQ(ai.WanderReadyForAttackTimer, 0);
}

TEST_F(AITest, AnEnemyIdlesUntilTheHeroIsThereAndGoesLiveAsHeArrives)
{
    // SetUp has already published the hero, so he is withdrawn before the enemy exists. Spawn is
    // no use here because it fails the test unless the agent comes on within a second.
    playerVar->SetNull();
    AIControllerList thugs;
    thugs.Data = {EnemyTemplate("Brawler")};
    const Ref<AIController> ai(Instantiate(*thugs.Item_Get("Brawler"), {0, 0, 0}, math::Identity()));
    world.RunFrames(10);
    ASSERT_TRUE(ai && ai->agent);
    EXPECT_FALSE(ai->agent->Enabled())
        << "the game manager alone is not enough: there is no hero to look at yet";
    playerVar->SetValue(hero.Get());
    world.RunFrames(1);
    EXPECT_TRUE(ai->agent->Enabled());
    EXPECT_EQ(ai->Player.Get(), hero.Get());
    EXPECT_EQ(ai->PlayerHead.Get(), hero->Find("Head"));
    EXPECT_EQ(ai->m_PlayerHealth.Get(), heroHealth.Get());
}

TEST_F(AITest, AllAIStopHoldsEveryAgentUntilReleased)
{
    auto chase = std::make_shared<AIState>();
    chase->Actions = {std::make_shared<ChaseAction>()};
    configure = [&](AIController& ai) { ai.CurrentState = chase; };
    PlaceHero({0, 0, 12});
    std::vector<Ref<AIController>> thugs;
    for (float x : {-3.0f, 0.0f, 3.0f})
        thugs.push_back(Spawn({x, 0, 0}, 0, "Thug" + std::to_string(int(x))));

    AIController::AllAIStop = true;
    world.RunFrames(2); // the last velocity handed over before the stop runs out
    // Each thug is measured from his own place: the earlier ones could already chase while Spawn
    // ran frames for the later ones, so they need not share a starting z.
    std::vector<Vector3> start;
    for (auto& t : thugs)
        start.push_back(t->transform().Position());
    world.RunFor(1);
    for (size_t i = 0; i < thugs.size(); ++i)
    {
        EXPECT_TRUE(thugs[i]->agent->IsStopped());
        EXPECT_LT(math::Distance(thugs[i]->transform().Position(), start[i]), 0.05f)
            << "thug " << i << " moved";
    }

    AIController::AllAIStop = false;
    world.RunFor(1);
    for (size_t i = 0; i < thugs.size(); ++i)
    {
        EXPECT_FALSE(thugs[i]->agent->IsStopped());
        EXPECT_GT(thugs[i]->transform().Position().z, start[i].z + 0.5f)
            << "thug " << i << " should chase again";
    }
}

TEST_F(AITest, AllAIStopOutlivesASceneLoadWhileTheRegistryEmpties)
{
    Spawn({0, 0, 0});
    Spawn({2, 0, 0}, 0, "Thug2");
    EXPECT_EQ(LiveControllers(), 2);
    AIController::AllAIStop = true;
    // The new scene is empty, so the enemies go with the old one, while the static flag keeps its
    // value until TearDown clears it.
    world.LoadScene("Next", [] {});
    EXPECT_TRUE(AIController::AllAIStop);
    // Stricter than a live count of zero: entries of destroyed controllers must be gone too, not
    // just dead.
    EXPECT_TRUE(AIController::m_AIControllers.empty()) << "destroyed enemies leave the registry";
    EXPECT_EQ(GameObject::Find("Thug Wandering Target"), nullptr);
}

TEST_F(AITest, OneEnemyGettingReadyRestartsEveryOtherCountdownButNotItsOwnCombat)
{
    std::vector<Ref<AIController>> thugs;
    for (int i = 0; i < 3; ++i)
        thugs.push_back(Spawn({float(i) * 2, 0, 0}, 0, "Thug" + std::to_string(i)));
    // Non-zero values everywhere let a reset be told from a field left alone. No frame runs from
    // here on, so only the two condition calls can change them.
    for (auto& t : thugs)
    {
        t->WanderReadyForAttackTimer = 10;
        t->WanderingResttimer = 1;
        t->m_CombatMechains->AttackInput = true;
        t->m_CombatMechains->CurrentComboAttackCount = 2;
    }
    AIController& ready = *thugs[1];
    ready.WanderReadyForAttackTimer = ready.WanderReadyForAttackTime;
    BattleWanderingReadingForAttackCondition condition;

    // The countdown is already full, so the guard is what makes the first answer false. The timer
    // is not reset by that refusal, which is why the second call succeeds at once.
    ready.m_CombatMechains->Guarding = true;
    EXPECT_FALSE(condition.Condition(ready)) << "a guarding enemy never gets ready";
    EXPECT_GT(ready.WanderReadyForAttackTimer, ready.WanderReadyForAttackTime) << "but keeps counting";
    EXPECT_EQ(thugs[0]->WanderReadyForAttackTimer, 10);

    ready.m_CombatMechains->Guarding = false;
    EXPECT_TRUE(condition.Condition(ready));
    EXPECT_EQ(ready.WanderReadyForAttackTimer, 0);
    EXPECT_TRUE(ready.m_CombatMechains->AttackInput) << "the caller's own combat is spared";
    EXPECT_EQ(ready.m_CombatMechains->CurrentComboAttackCount, 2);
    EXPECT_EQ(ready.WanderingResttimer, 1);
    for (AIController* other : {thugs[0].Get(), thugs[2].Get()})
    {
        EXPECT_EQ(other->WanderReadyForAttackTimer, 0) << other->Name();
        EXPECT_EQ(other->WanderingResttimer, 0);
        EXPECT_FALSE(other->m_CombatMechains->AttackInput);
        EXPECT_EQ(other->m_CombatMechains->CurrentComboAttackCount, 0);
    }
}

TEST_F(AITest, TheRegistryFollowsEnemiesDestroyedMidFight)
{
    auto circling = std::make_shared<BattleWanderingState>();
    circling->Actions = {std::make_shared<ChaseAction>()};
    configure = [&](AIController& ai) { ai.CurrentState = circling; };
    PlaceHero({0, 0, 3});
    std::vector<Ref<AIController>> thugs;
    for (int i = 0; i < 3; ++i)
        thugs.push_back(Spawn({float(i) * 2 - 2, 0, 0}, 0, "Thug" + std::to_string(i)));
    world.RunFor(0.5);

    thugs[1]->DestroyAI();
    world.RunFrames(1);
    EXPECT_FALSE(thugs[1]);
    EXPECT_EQ(GameObject::Find("Thug1 Wandering Target"), nullptr) << "the marker goes with its enemy";
    EXPECT_EQ(AIController::m_AIControllers.size(), 2u);
    // Goes around DestroyAI, so the marker and the registry entry have to be cleaned up by the
    // destruction of the object itself.
    Destroy(&thugs[2]->gameObject());
    world.RunFrames(2);
    EXPECT_EQ(GameObject::Find("Thug2 Wandering Target"), nullptr)
        << "also when the enemy is destroyed directly";
    ASSERT_EQ(AIController::m_AIControllers.size(), 1u);

    thugs[0]->WanderReadyForAttackTimer = 5;
    // With nullptr nobody is spared, not even the controller it is called on, so its 5 becomes 0.
    thugs[0]->SetAllAgentAttack(nullptr);
    EXPECT_EQ(thugs[0]->WanderReadyForAttackTimer, 0);
    world.RunFor(0.5);
    EXPECT_TRUE(thugs[0]) << "the survivor keeps fighting";
}
} // namespace game::test
