/*
 * Puts two fighters in a simulated world and checks when a hit box finds the other fighter's hurt
 * box and what reaches that fighter's health. A test loads the scene, opens a hit box with
 * startCheckingCollision, advances whole frames and then reads the health's list of hits. Queries
 * happen while frames run, so an expectation about hits must come after RunFrames. The hit box's
 * _state tells apart a box that found nothing from one that found a collider but hurt nobody.
 */
#include "tests/combat/CombatFixture.h"

#include "player/CharacterAnimation.h"

#include <gtest/gtest.h>

namespace game::test
{
using namespace platform;
using State = HitBox::ColliderState;

namespace
{
// The fighters are filled in only inside a LoadScene callback, so a test must call Build, or load
// its own scene, before touching them.
struct HitBoxTest : ::testing::Test
{
    platform::test::World world;
    Fighter attacker, victim;

    // The default 1.3 along z puts the victim within the hit box's reach; tests that need a miss
    // pass a larger distance. The one frame at the end lets the components start, which the layer
    // and mask checks depend on.
    void Build(Side attackerSide, Side victimSide, Vector3 victimAt = {0, 0, 1.3f})
    {
        world.LoadScene("arena", [&] {
            attacker = MakeFighter("Attacker", {0, 0, 0}, attackerSide);
            victim = MakeFighter("Victim", victimAt, victimSide);
        });
        world.RunFrames(1);
    }
};
} // namespace

TEST_F(HitBoxTest, StartPutsTheHurtBoxOnItsLayerAndQueriesThatLayerOnly)
{
    Build(Side::Player, Side::Enemy);
    EXPECT_EQ(attacker.hurtBox->gameObject().Layer(), PhysicsLayers::HurtBox);
    // The layer is an index while the mask is a set of bits, hence the shift: an index of 3 would
    // give a mask of 8.
    EXPECT_EQ(attacker.hitBox->mask, 1 << PhysicsLayers::HurtBox);

    // A plain collider in the box on another layer is not a hurt box.
    victim.hurtBox->gameObject().SetLayer(0);
    attacker.hitBox->startCheckingCollision();
    world.RunFrames(2);
    EXPECT_TRUE(victim.health->hits.empty());
    // Open rather than Colliding shows that the query itself came back empty, not that a found
    // collider was filtered out later.
    EXPECT_EQ(attacker.hitBox->_state, State::Open);
}

TEST_F(HitBoxTest, AClosedBoxNeverQueriesAndAnOpenOneDeliversItsRecordEveryStep)
{
    Build(Side::Player, Side::Enemy);
    world.RunFrames(3);
    EXPECT_TRUE(victim.health->hits.empty());
    EXPECT_EQ(attacker.hitBox->_state, State::Closed);

    HitData record;
    record.Damage = 12;
    attacker.combat->InitHitBox(record);
    attacker.hitBox->startCheckingCollision();
    world.RunFrames(3);
    // Three frames give three hits because the box keeps no memory of whom it has already struck.
    ASSERT_EQ(victim.health->hits.size(), 3u); // the victim's recovery is what thins these out
    EXPECT_FLOAT_EQ(victim.health->hits[0].Damage, 12);
    EXPECT_EQ(attacker.hitBox->_state, State::Colliding);

    attacker.hitBox->stopCheckingCollision();
    world.RunFrames(2);
    EXPECT_EQ(victim.health->hits.size(), 3u);
}

TEST_F(HitBoxTest, TwoCollidersOfOneVictimGiveTwoCallsInOneStep)
{
    world.LoadScene("arena", [&] {
        attacker = MakeFighter("Attacker", {0, 0, 0}, Side::Player);
        victim = MakeFighter("Victim", {0, 0, 1.3f}, Side::Enemy);
        // The arm hangs under the victim's root on the hurt box layer, so one query returns two
        // colliders that lead to the same health. They are not merged by owner.
        GameObject& arm = GameObject::Create("Arm", victim.root->transform());
        arm.transform().SetLocalPosition({0, 1.2f, -0.2f});
        auto& box = arm.AddComponent<BoxCollider>();
        box.SetSize({0.2f, 0.2f, 0.2f});
        box.SetIsTrigger(true);
        arm.SetLayer(PhysicsLayers::HurtBox);
    });
    world.RunFrames(1);
    attacker.hitBox->startCheckingCollision();
    world.RunFrames(1);
    EXPECT_EQ(victim.health->hits.size(), 2u);
}

struct SideCase
{
    Side attacker, victim;
    bool friendlyFire;
    bool hurts;
};

class HitBoxSideTest : public HitBoxTest, public ::testing::WithParamInterface<SideCase>
{
};

TEST_P(HitBoxSideTest, OnlyOpponentsAndPropsAreHurtUnlessFriendlyFire)
{
    const SideCase c = GetParam();
    Build(c.attacker, c.victim);
    attacker.hitBox->FriendlyFire = c.friendlyFire;
    attacker.hitBox->startCheckingCollision();
    world.RunFrames(1);
    EXPECT_EQ(!victim.health->hits.empty(), c.hurts);
}

// A victim on the attacker's side is spared unless friendly fire is on, while a victim on
// Side::None is hurt by either side without it.
INSTANTIATE_TEST_SUITE_P(Sides, HitBoxSideTest,
                         ::testing::Values(SideCase{Side::Player, Side::Enemy, false, true},
                                           SideCase{Side::Enemy, Side::Player, false, true},
                                           SideCase{Side::Enemy, Side::Enemy, false, false},
                                           SideCase{Side::Player, Side::Player, false, false},
                                           SideCase{Side::Enemy, Side::Enemy, true, true},
                                           SideCase{Side::Enemy, Side::None, false, true},
                                           SideCase{Side::Player, Side::None, false, true}));

TEST_F(HitBoxTest, OwnHurtBoxAloneSwitchesToCollidingButHurtsNobody)
{
    // At distance 10 the victim is out of the way, leaving the attacker's own hurt box as the only
    // one to find.
    Build(Side::Player, Side::Enemy, {0, 0, 10});
    // Pull the box back over the attacker's own body.
    attacker.hitBox->BoxPosition = {0, -0.4f, -1.0f};
    // With friendly fire on, the shared side cannot be what spares the attacker, so the empty list
    // must come from the box ignoring its owner.
    attacker.hitBox->FriendlyFire = true;
    attacker.hitBox->startCheckingCollision();
    world.RunFrames(1);
    EXPECT_EQ(attacker.hitBox->_state, State::Colliding);
    EXPECT_TRUE(attacker.health->hits.empty());
}

TEST_F(HitBoxTest, SphereQueryIgnoresTheBoxOffsetAndGrowsWithSetRadius)
{
    Build(Side::Player, Side::Enemy, {0, 0, 2.2f});
    HitBox& box = *attacker.hitBox;
    box.useSphere = true;
    box.Sphereradius = 0.3f;
    box.DefaulRadius = 0.3f;
    box.BoxPosition = {0, 0, 1.2f}; // would reach the victim as a box offset
    box.startCheckingCollision();
    world.RunFrames(1);
    EXPECT_TRUE(victim.health->hits.empty());

    // The box is still open here, so the new radius has to take effect on the next step without
    // reopening it.
    box.SetRadius(0.7f);
    world.RunFrames(1);
    EXPECT_EQ(victim.health->hits.size(), 1u);

    // SetRadius must leave DefaulRadius alone, or this would bring back 0.7 instead of 0.3.
    box.ResetRadius();
    EXPECT_FLOAT_EQ(box.Sphereradius, 0.3f);
}

TEST_F(HitBoxTest, ADeadFighterHasNoHurtBoxAndItsHitBoxStopsQuerying)
{
    Build(Side::Player, Side::Enemy);
    attacker.hitBox->startCheckingCollision();
    // Set after the box was opened, so death has to silence a box that is already checking.
    attacker.health->dead = true;
    world.RunFrames(1);
    EXPECT_FALSE(attacker.hurtBox->gameObject().ActiveSelf());
    EXPECT_TRUE(victim.health->hits.empty());

    // The victim's hit box sees the dead attacker's hurt box gone.
    victim.hitBox->transform().SetLocalPosition({0, 1.2f, -1.0f});
    victim.hitBox->startCheckingCollision();
    world.RunFrames(1);
    EXPECT_TRUE(attacker.health->hits.empty());

    // Clearing the flag is enough to bring the hurt box back within a frame, so its active state
    // follows the flag in both directions.
    attacker.health->dead = false;
    world.RunFrames(1);
    EXPECT_TRUE(attacker.hurtBox->gameObject().ActiveSelf());
}
} // namespace game::test
