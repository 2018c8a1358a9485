/*
 * Calls the enemy AI's conditions one at a time on a spawned enemy, and checks both the answer and
 * what the call wrote to the controller, the animator or the combat component. Distances come from
 * moving the hero along the z axis while the enemy stands at the origin. Tests that let frames run
 * put the enemy back there before they measure again, because a frame may move it. Several
 * conditions write as well as answer, so one call can change what the next one sees.
 */
#include "tests/ai/AIFixture.h"

#include "ai/AttackCondition.h"
#include "ai/AttackResetCondition.h"
#include "ai/BattleWanderingCondition.h"
#include "ai/ChaseCondition.h"
#include "ai/DeathCondition.h"
#include "ai/LookForPlayerCondition.h"
#include "ai/NoWayPointCondition.h"
#include "ai/PlayerDeathCondition.h"
#include "ai/TargetCaughtCondition.h"
#include "combat/CombatMechanics.h"

#include "platform/runtime/Engine.h"

#include <functional>

namespace game::test
{
using namespace platform;

namespace
{
enum class Looking
{
    Off,
    On,
    Kept
};

/// The enemy stands at the origin facing +Z; the hero faces it from `heroZ` (negative: behind).
struct ConditionTest : AITest
{
    Ref<AIController> ai;
    void SetUp() override
    {
        // The fixture has to be set up before Spawn, which belongs to it, is used.
        AITest::SetUp();
        ai = Spawn({0, 0, 0});
    }
    void HeroAt(float z) { PlaceHero({0, 0, z}, z > 0 ? 180.0f : 0.0f); }
    Animator& animator() const { return *ai->m_Animator; }
    /// A static box on the default layer (an obstacle) or, untagged, on the hero's layer.
    static GameObject& Box(const char* name, Vector3 center, Vector3 size, int layer = 0)
    {
        // The object stays in the world until the caller destroys it, and would block the view in
        // later cases.
        GameObject& g = GameObject::Create(name);
        g.SetLayer(layer);
        g.transform().SetPosition(center);
        g.AddComponent<BoxCollider>().SetSize(size);
        return g;
    }
};
} // namespace

TEST_F(ConditionTest, SightAndHearing)
{
    struct Case
    {
        const char* what;
        float heroZ;
        float hearClose;
        /// Puts up something between the two and returns it.
        std::function<GameObject*()> scenery;
        bool detected;
        /// "LookingAround" afterwards; Kept: the condition leaves it as it was.
        Looking lookingAround;
        std::string_view plays;
    };
    constexpr Looking Off = Looking::Off, On = Looking::On, Kept = Looking::Kept;
    // The view radius of 6 is exclusive, so a hero at exactly 6 m goes unseen. Behind the enemy, 4
    // m is close enough to make it look around but not to detect, and 5 m is too far. Only one row
    // sets a close hearing radius: 1.5 m lies within its 2 m, so the hero is detected from the
    // back. A blocked view leaves "LookingAround" untouched.
    const Case cases[] = {
        {"in front at 3 m", 3, 0, {}, true, Off, State::Detect},
        {"in front at exactly the view radius", 6, 0, {}, false, Off, "Idle"},
        {"behind at 4 m", -4, 0, {}, false, On, "Idle"},
        {"behind at 5 m", -5, 0, {}, false, Off, "Idle"},
        {"behind at 1.5 m inside the close hearing radius", -1.5f, 2, {}, true, Off, State::DetectFromBack},
        {"in front at 3 m behind a wall", 3, 0,
         [] {
             // Halfway to the hero at 3 m, and 4 m wide by 3 m high, so the line between the two
             // bodies must pass through it.
             return &Box("Wall", {0, 1.5f, 1.5f}, {4, 3, 0.2f});
         },
         false, Kept, "Idle"},
        {"in front at 1 m behind a wall", 1, 0,
         [] {
             return &Box("Wall", {0, 1.5f, 0.5f}, {4, 3, 0.2f});
         },
         false, Kept, "Idle"},
        {"in front behind an untagged body on the hero's layer", 3, 0,
         [] {
             // Shares the hero's layer but not its tag, so hitting something on that layer is not
             // enough to count as seeing the hero.
             return &Box("Decoy", {0, 1.5f, 1.5f}, {4, 3, 0.2f}, kPlayerLayer);
         },
         false, Kept, "Idle"},
    };
    LookForPlayerCondition look;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ai->hearCloseRadius = c.hearClose;
        GameObject* scenery = c.scenery ? c.scenery() : nullptr;
        HeroAt(c.heroZ);
        ai->transform().SetPositionAndRotation({0, 0, 0}, math::Identity());
        // Set to the opposite of what the condition must write, so a missing write shows.
        animator().SetBool(Param::LookingAround, c.lookingAround != Looking::On);
        EXPECT_EQ(look.Condition(*ai), c.detected);
        // A Kept row starts true and must still be true; an On row starts false and an Off row
        // starts true, so those two pass only if the condition wrote the value.
        EXPECT_EQ(animator().GetBool(Param::LookingAround), c.lookingAround != Looking::Off);
        // Back at the origin before the frame lets the body or the state move.
        world.RunFrames(1);
        EXPECT_EQ(Playing(animator()), c.plays);
        // Removed at once, so it cannot stand in the way of the next row. Going back to "Idle" and
        // running a frame clears the animation too.
        if (scenery) DestroyImmediate(scenery);
        animator().Play("Idle");
        world.RunFrames(1);
    }
}

TEST_F(ConditionTest, ADeadHeroIsNeverSeen)
{
    // A living hero at 3 m in front is detected, so the refusal below comes from the death alone.
    HeroAt(3);
    heroHealth->Death = true;
    EXPECT_FALSE(LookForPlayerCondition().Condition(*ai));
    EXPECT_TRUE(PlayerDeathCondition().Condition(*ai));
}

TEST_F(ConditionTest, DistanceBandsAtTheirEdges)
{
    struct Case
    {
        const char* what;
        std::shared_ptr<AICondition> condition;
        float distance;
        bool expected;
    };
    // Stopping distance 2 (+0.5), ring 4 + 2, chase radius 10, caught radius 1.
    const Case cases[] = {
        {"attack at its reach", std::make_shared<AttackCondition>(), 2.5f, true},
        {"attack beyond it", std::make_shared<AttackCondition>(), 2.51f, false},
        {"battle range at its edge", std::make_shared<BattleWanderingCondition>(), 6, true},
        {"battle range beyond it", std::make_shared<BattleWanderingCondition>(), 6.01f, false},
        {"chase just inside", std::make_shared<ChaseCondition>(), 9.99f, true},
        {"chase at the radius", std::make_shared<ChaseCondition>(), 10, false},
        {"caught just inside", std::make_shared<TargetCaughtCondition>(), 0.99f, true},
        {"caught at the radius", std::make_shared<TargetCaughtCondition>(), 1, false},
    };
    for (const Case& c : cases)
    {
        HeroAt(c.distance);
        ai->transform().SetPosition({0, 0, 0});
        EXPECT_EQ(c.condition->Condition(*ai), c.expected) << c.what;
    }
}

TEST_F(ConditionTest, AttackWaitsForReactionsAndGuards)
{
    // Within the attack reach of 2.5 m, so distance cannot be the reason for a refusal.
    HeroAt(2);
    AttackCondition attack;
    EXPECT_TRUE(attack.Condition(*ai));
    ai->Reacting = true;
    EXPECT_FALSE(attack.Condition(*ai));
    // Cleared first, so the next refusal comes from guarding alone.
    ai->Reacting = false;
    ai->m_CombatMechains->Guarding = true;
    EXPECT_FALSE(attack.Condition(*ai));
}

TEST_F(ConditionTest, LosingTheHeroPlaysTargetLostOnceAndStrafes)
{
    ChaseCondition chase;
    // Beyond the chase radius of 10 m, so the hero counts as lost on every call.
    HeroAt(15);
    ai->Straf = false;
    for (int frame = 0; frame < 25; ++frame)
    {
        // Keeps the distance at 15 m even if the last frame moved the body.
        ai->transform().SetPosition({0, 0, 0});
        EXPECT_FALSE(chase.Condition(*ai));
        world.RunFrames(1);
    }
    EXPECT_TRUE(ai->Straf);
    const AnimatorStateInfo info = animator().GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName(State::TargetLost));
    // If each call started the state afresh, its time would stay near 0 through the 25 frames.
    EXPECT_GT(info.normalizedTime, 0.35f) << "asked every frame, the state was not started again";
}

TEST_F(ConditionTest, ComboFinishedResetsTheCombat)
{
    CombatMechanics& combat = *ai->m_CombatMechains;
    AttackResetCondition reset;
    combat.ComboAttackCount = 3;
    combat.CurrentComboAttackCount = 2;
    combat.AttackInput = true;
    ai->WanderReadyForAttackTimer = 4;
    // Two attacks of three: the combo is unfinished, and the call must leave the input alone.
    EXPECT_FALSE(reset.Condition(*ai));
    EXPECT_TRUE(combat.AttackInput);
    combat.CurrentComboAttackCount = 3;
    // The third attack completes the combo, and the same call clears the count, the input and the
    // wander timer. Asking has an effect, so it cannot be repeated freely.
    EXPECT_TRUE(reset.Condition(*ai));
    EXPECT_EQ(combat.CurrentComboAttackCount, 0);
    EXPECT_FALSE(combat.AttackInput);
    EXPECT_EQ(ai->WanderReadyForAttackTimer, 0);
    // The count is already 0 from the reset above, so it meets a length of 0 without any attack.
    combat.ComboAttackCount = 0;
    EXPECT_TRUE(reset.Condition(*ai)) << "a combo of length 0 is finished at once";
}

TEST_F(ConditionTest, DeathAndRoute)
{
    EXPECT_FALSE(DeathCondition().Condition(*ai));
    ai->m_CharacterHealth->Death = true;
    EXPECT_TRUE(DeathCondition().Condition(*ai));
    EXPECT_TRUE(NoWayPointCondition().Condition(*ai));
    // An empty route is enough to turn the condition off: it asks whether a route is set, not
    // whether it holds any points.
    ai->Waypoints = std::make_shared<TransformRuntimeSet>();
    EXPECT_FALSE(NoWayPointCondition().Condition(*ai));
}
} // namespace game::test
