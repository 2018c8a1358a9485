/*
 * Checks how a combat component turns input into an attack, a guard or a turn towards an opponent.
 * Build makes a started fighter of either side; a test then sets inputs, controller state or
 * animator flags, calls Attack or DoAttack, and reads the animator, the remembered enemy or the
 * heading. Attack acts as one step of the component, so effects that take two steps need two
 * calls, and a state change needs frames before it shows.
 */
#include "tests/combat/CombatFixture.h"

#include "player/CharacterController.h"
#include "player/Grounder.h"

#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace game::test
{
using namespace platform;
namespace Param = CharacterAnimation::Param;

namespace
{
constexpr int kOpponentLayer = 13;

struct CombatMechanicsTest : ::testing::Test
{
    platform::test::World world;
    Fighter fighter;
    Ref<CharacterController> controller;

    // The side must be Player or Enemy, since the combat component is used without a null check.
    // `extra` runs inside the scene load, after the fighter exists, so what it adds is there
    // before the first frame. The controller reference stays empty for an enemy.
    void Build(Side side, std::function<void()> extra = {})
    {
        world.LoadScene("arena", [&] {
            fighter = MakeFighter<void>("Fighter", {0, 0, 0}, side);
            if (side == Side::Player)
            {
                auto& c = fighter.root->AddComponent<CharacterController>();
                c.m_Grounder = std::make_shared<Grounder>();
                controller = c;
            }
            fighter.combat->layerMask = 1 << kOpponentLayer;
            if (extra) extra();
        });
        world.RunFrames(1);
    }
    Animator& animator() const { return *fighter.root->GetComponent<Animator>(); }
    // During a blend the state being entered is the one that was asked for, so it is reported
    // instead of the one fading out.
    std::string Playing() const
    {
        const Animator& a = animator();
        return a.IsInTransition(0) ? a.GetNextAnimatorStateInfo(0).name : a.GetCurrentAnimatorStateInfo(0).name;
    }
    void Press()
    {
        fighter.combat->AttackInput = true;
        fighter.combat->Attack();
        world.RunFrames(2);
    }
};

Collider& Opponent(Vector3 at, bool trigger = false)
{
    GameObject& o = GameObject::Create("Opponent");
    o.transform().SetPosition(at);
    o.SetLayer(kOpponentLayer);
    auto& c = o.AddComponent<SphereCollider>();
    c.SetIsTrigger(trigger);
    return c;
}
} // namespace

struct HeroAttackCase
{
    // Also becomes the suffix of the generated test name, so it must be unique and free of spaces.
    const char* name;
    bool flying, grounded;
    const char* busyFlag; // an animation flag already set, or nullptr
    bool guardInput;
    const char* expected;
};

class HeroAttackTest : public CombatMechanicsTest, public ::testing::WithParamInterface<HeroAttackCase>
{
};

// The controller state is written after Build has run its frame, just before the press. Flight
// decides before ground contact: flying and grounded still gives Attack1A, while neither of the
// two gives no attack.
TEST_P(HeroAttackTest, APressOpensTheRightAttackOrNone)
{
    const HeroAttackCase c = GetParam();
    Build(Side::Player);
    controller->SetFly(c.flying);
    controller->m_IsGrounded = c.grounded;
    fighter.combat->GuardInput = c.guardInput;
    if (c.busyFlag) animator().SetBool(c.busyFlag, true);
    Press();
    EXPECT_EQ(Playing(), c.expected);
    EXPECT_FALSE(animator().GetBool(Param::Guard)); // any request clears the guard
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeroAttackTest,
    ::testing::Values(HeroAttackCase{"OnFoot", false, true, nullptr, false, "Attack1"},
                      HeroAttackCase{"InFlightNearTheGround", true, true, nullptr, false, "Attack1A"},
                      HeroAttackCase{"InFlightHigh", true, false, nullptr, false, "Attack1A"},
                      HeroAttackCase{"Falling", false, false, nullptr, false, "Idle"},
                      HeroAttackCase{"AttackRunning", false, true, "AttackMode", false, "Idle"},
                      HeroAttackCase{"InsideHitWindow", false, true, "IsAttacking", false, "Idle"},
                      HeroAttackCase{"ReceivingDamage", false, true, "DamageReceiving", false, "Idle"},
                      HeroAttackCase{"Guarding", false, true, nullptr, true, "Idle"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CombatMechanicsTest, EnemyStepOpensACombo)
{
    Build(Side::Enemy);
    EXPECT_EQ(fighter.combat->m_CharacterType, CharacterType::Enemy);
    Press();
    EXPECT_EQ(Playing(), "Attack1");
}

// Build is not used because it would run the frame that starts the component. The early call must
// be dropped, not kept back: two frames later the fighter is still idle.
TEST_F(CombatMechanicsTest, NothingHappensBeforeTheFirstFrame)
{
    world.LoadScene("arena", [&] { fighter = MakeFighter<void>("Fighter", {0, 0, 0}, Side::Enemy); });
    // Built but not yet started.
    fighter.combat->AttackInput = true;
    fighter.combat->Attack();
    EXPECT_FALSE(fighter.combat->Isinit);
    world.RunFrames(2);
    EXPECT_EQ(Playing(), "Idle");
}

// AttackInput is not raised, so the calls show the guard logic alone. Raising AttackMode drops the
// guard even though GuardInput is still held.
TEST_F(CombatMechanicsTest, GuardFollowsTheInputOnlyWhileNoAttackRuns)
{
    Build(Side::Player);
    CombatMechanics& combat = *fighter.combat;
    combat.GuardInput = true;
    combat.Attack();
    EXPECT_TRUE(animator().GetBool(Param::Guard));
    combat.Attack();
    EXPECT_TRUE(combat.Guarding); // mirrored at the next step

    animator().SetBool(Param::AttackMode, true);
    combat.Attack();
    EXPECT_FALSE(animator().GetBool(Param::Guard));

    animator().SetBool(Param::AttackMode, false);
    combat.GuardInput = false;
    combat.Attack();
    EXPECT_FALSE(animator().GetBool(Param::Guard));
}

// The opponents that count stand 4 m and 3 m away, so the one behind at z -3 wins. The trigger at
// 1 m and the wall at about 1.4 m are closer and must be passed over. The fighter starts facing +Z
// and has to turn right round.
TEST_F(CombatMechanicsTest, AutoLookFacesTheNearestOpponentAndRemembersIt)
{
    Ref<Collider> nearer;
    Build(Side::Enemy, [&] {
        Opponent({4, 0, 0});
        nearer = Opponent({0, 0, -3});
        Opponent({0, 0, 1}, true);     // triggers do not count
        Opponent({0, 0, 9});           // out of the radius
        GameObject& wall = GameObject::Create("Wall");
        wall.AddComponent<SphereCollider>(); // not on the mask
        wall.transform().SetPosition({1, 0, 1});
    });
    fighter.combat->DoAttack("Attack1");
    EXPECT_EQ(fighter.combat->m_CurrentEnemy.Get(), &nearer->transform());
    const Vector3 f = fighter.root->transform().Forward();
    EXPECT_NEAR(f.z, -1, 1e-4f);
    EXPECT_NEAR(f.y, 0, 1e-4f);
}

TEST_F(CombatMechanicsTest, AttackWithNobodyInRangeKeepsTheHeading)
{
    Build(Side::Enemy, [] { Opponent({0, 0, 8}); });
    fighter.root->transform().SetRotation(math::Euler(0, 30, 0));
    // Any non-null transform will do as the leftover; the attack has to clear it when its search
    // finds nobody.
    fighter.combat->m_CurrentEnemy = &fighter.root->transform(); // left from an earlier attack
    Press();
    EXPECT_EQ(Playing(), "Attack1");
    EXPECT_EQ(fighter.combat->m_CurrentEnemy.Get(), nullptr);
    EXPECT_NEAR(fighter.root->transform().EulerAngles().y, 30, 1e-3f);
}
} // namespace game::test
