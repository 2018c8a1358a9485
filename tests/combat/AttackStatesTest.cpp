/*
 * Drives the attack, reaction, push and bool-writing state behaviours by hand and checks what they
 * leave on the animator, hit box, body and combat component. A test fills in a behaviour's fields,
 * calls Enter, then Update or OnStateMove at a chosen normalised time, and reads the result back;
 * world frames run just where physics has to act. The behaviours keep progress between calls, such
 * as a used-up chain or the current window, so the order of entry, updates and exit matters.
 */
#include "tests/combat/CombatFixture.h"

#include "combat/AnimForce.h"
#include "combat/Attack.h"
#include "combat/Damage.h"
#include "combat/MultipleAttack.h"
#include "combat/m_AnimatorBool_Range.h"
#include "combat/m_AnimatorExitBool.h"
#include "combat/m_AnimatorSetBool.h"

#include <gtest/gtest.h>

namespace game::test
{
using namespace platform;
namespace Param = CharacterAnimation::Param;
using BoxState = HitBox::ColliderState;

namespace
{
/// Records the attacks the states chain to instead of playing them.
class RecordingCombat : public EnemyCombatMechanics
{
public:
    std::vector<std::string> attacks;
    void DoAttack(const std::string& AttackName) override { attacks.push_back(AttackName); }
};

// The behaviours are driven directly at chosen normalised times, on a real fighter.
struct AttackStatesTest : ::testing::Test
{
    platform::test::World world;
    Fighter fighter;
    Ref<RecordingCombat> combat;

    // Side::None makes MakeFighter add no combat component, so the recorder is added here and
    // given the hit box by hand. The void health still brings the animator, body and capsule. The
    // frame afterwards lets the components start.
    AttackStatesTest()
    {
        world.LoadScene("arena", [&] {
            fighter = MakeFighter<void>("Fighter", {0, 0, 0}, Side::None);
            auto& c = fighter.root->AddComponent<RecordingCombat>();
            c.m_HitBox = fighter.hitBox;
            combat = c;
        });
        world.RunFrames(1);
    }
    Animator& animator() const { return *fighter.root->GetComponent<Animator>(); }
    HitBox& box() const { return *fighter.hitBox; }
    static AnimatorStateInfo At(float t)
    {
        AnimatorStateInfo info;
        info.normalizedTime = t;
        return info;
    }
    void Enter(StateMachineBehaviour& b) { b.OnStateEnter(animator(), At(0), 0); }
    // No world time passes between calls, so a test can jump straight from one window into
    // another.
    void Update(StateMachineBehaviour& b, float t) { b.OnStateUpdate(animator(), At(t), 0); }
};
} // namespace

// A normalised time and the flags expected there, for a hit window of 0.2 to 0.5 and a freeze
// window of 0.1 to 0.85.
struct WindowCase
{
    float t;
    bool hitting, frozen;
};

class AttackWindowTest : public AttackStatesTest, public ::testing::WithParamInterface<WindowCase>
{
};

// At 0.2 the freeze window is already open but the hit window is not, so hitting is false and
// frozen true. At 0.85 both are false, because the upper bound is excluded too.
TEST_P(AttackWindowTest, BoundsAreExclusive)
{
    const WindowCase c = GetParam();
    Attack attack;
    attack.AttackRange = {0.2f, 0.5f};
    attack.FreezeRotationRange = {0.1f, 0.85f};
    Enter(attack);
    Update(attack, c.t);
    EXPECT_EQ(animator().GetBool(Param::IsAttacking), c.hitting);
    EXPECT_EQ(box()._state, c.hitting ? BoxState::Open : BoxState::Closed);
    EXPECT_EQ(animator().GetBool(Param::FreezeRotation), c.frozen);
    EXPECT_TRUE(animator().GetBool(Param::AttackMode));

    Damage reaction;
    reaction.DamageRange = {0.2f, 0.5f};
    reaction.FreezeRotationRange = {0.1f, 0.85f};
    Enter(reaction);
    Update(reaction, c.t);
    EXPECT_EQ(animator().GetBool(Param::DamageReceiving), c.hitting);
    EXPECT_EQ(animator().GetBool(Param::FreezeRotation), c.frozen);

    // Enter is not called for this one: a single Update has to give the right value inside and
    // outside the window.
    m_AnimatorBool_Range ranged;
    ranged.BoolName = std::string(Param::Guard);
    ranged.Range = {0.2f, 0.5f};
    Update(ranged, c.t);
    EXPECT_EQ(animator().GetBool(Param::Guard), c.hitting);
}

INSTANTIATE_TEST_SUITE_P(Times, AttackWindowTest,
                         ::testing::Values(WindowCase{0.1f, false, false}, WindowCase{0.2f, false, true},
                                           WindowCase{0.2001f, true, true}, WindowCase{0.4999f, true, true},
                                           WindowCase{0.5f, false, true}, WindowCase{0.85f, false, false}));

TEST_F(AttackStatesTest, AttackChainsOncePerEntryAndPrefersTheNormalFollowUp)
{
    Attack attack;
    attack.NextAttackTime = 0.5f;
    attack.NextAttack = "Attack2";
    attack.NextAirAttack = "Attack1A";
    Enter(attack);
    combat->AttackInput = combat->AirAttackInput = true;
    Update(attack, 0.5f); // not after the chain time yet
    EXPECT_TRUE(combat->attacks.empty());
    // The chain happens here, past the 0.5 set above. The move at 0.7 and the update at 0.8 come
    // with both requests still raised by the test and must add nothing.
    Update(attack, 0.6f);
    attack.OnStateMove(animator(), At(0.7f), 0);
    Update(attack, 0.8f);
    EXPECT_EQ(combat->attacks, std::vector<std::string>{"Attack2"});

    // A new entry may chain again; the air request alone takes the air follow-up.
    Enter(attack);
    combat->AttackInput = false;
    Update(attack, 0.6f);
    EXPECT_EQ(combat->attacks, (std::vector<std::string>{"Attack2", "Attack1A"}));

    // An empty follow-up ends the combo, and still uses up the entry's chain.
    Attack last;
    // NextAttack stays empty while both inputs are up. At 0.6 the normal request is preferred and
    // finds no name; at 0.7 the air follow-up must not step in, so the list stays at two.
    last.NextAirAttack = "Attack1A";
    Enter(last);
    combat->AttackInput = true;
    Update(last, 0.6f);
    Update(last, 0.7f);
    EXPECT_EQ(combat->attacks.size(), 2u);
}

// The count lives on the combat component, and an entry past ComboAttackCount starts again at 1.
TEST_F(AttackStatesTest, AttackCountsTheComboAndWrapsAtItsLength)
{
    Attack attack;
    combat->ComboAttackCount = 3;
    std::vector<int> counts;
    for (int i = 0; i < 4; ++i)
    {
        Enter(attack);
        counts.push_back(combat->CurrentComboAttackCount);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 1}));

    // The count stands at 1 from the last entry. A flurry leaves it there, where another Attack
    // would have made it 2.
    MultipleAttack flurry;
    flurry.m_AttackData.resize(1);
    Enter(flurry);
    EXPECT_EQ(combat->CurrentComboAttackCount, 1);
}

struct RecoverCase
{
    bool useOverride;
    float overrideTime, hitPause;
    MinMax window;
    float expected;
};

class RecoverTimeTest : public AttackStatesTest, public ::testing::WithParamInterface<RecoverCase>
{
};

// Entry alone computes the time and hands the record to the hit box. A window of 0.2 to 0.5 with a
// pause of 0.1 gives 0.3 + 0.1 + 0.1 = 0.5. The first case also carries an override time of 9,
// which must be ignored because its flag is off.
TEST_P(RecoverTimeTest, AttackDeliversItsWindowPlusPausePlusMargin)
{
    const RecoverCase c = GetParam();
    Attack attack;
    attack.AttackRange = c.window;
    attack.hitData.overrideRecoverTime = c.useOverride;
    attack.hitData.RecoveTimeOverride = c.overrideTime;
    attack.hitData.HitPause = c.hitPause;
    attack.hitData.Damage = 7;
    Enter(attack);
    EXPECT_NEAR(box().hitData.RecoverTime, c.expected, 1e-5f);
    EXPECT_FLOAT_EQ(box().hitData.Damage, 7);
    EXPECT_EQ(box().hitData.Enemy.Get(), &animator());
}

INSTANTIATE_TEST_SUITE_P(Formulas, RecoverTimeTest,
                         ::testing::Values(RecoverCase{false, 9, 0.1f, {0.2f, 0.5f}, 0.3f + 0.1f + 0.1f},
                                           RecoverCase{false, 0, 0.25f, {0, 1}, 1 + 0.25f + 0.1f},
                                           RecoverCase{true, 0.4f, 0.1f, {0.2f, 0.5f}, 0.4f + 0.1f}));

struct MultipleAttackTest : AttackStatesTest
{
    MultipleAttack flurry;
    MultipleAttackTest()
    {
        flurry.NextLightAttack = "Attack1";
        flurry.NextAirAttack = "Attack1A";
        flurry.m_AttackData.resize(2);
        flurry.m_AttackData[0].AttackRange = {0.1f, 0.3f};
        flurry.m_AttackData[0].hitData.RecoverTime = 0.2f;
        flurry.m_AttackData[0].hitData.Damage = 5;
        flurry.m_AttackData[1].AttackRange = {0.4f, 0.6f};
        flurry.m_AttackData[1].hitData.RecoverTime = 0.5f;
        flurry.m_AttackData[1].hitData.Damage = 15;
    }
};

// The recover time is the window's length plus the record's own value: 0.2 + 0.2 = 0.4, then 0.2 +
// 0.5 = 0.7. The same flurry is entered twice; if the sum were stored back into the record, the
// first window would give 0.6 the second time.
TEST_F(MultipleAttackTest, EachWindowHandsOverItsOwnRecordWithTheSameRecoverTimeOnEveryEntry)
{
    for (int entry = 0; entry < 2; ++entry)
    {
        Enter(flurry);
        EXPECT_FLOAT_EQ(box().hitData.Damage, 5);
        EXPECT_NEAR(box().hitData.RecoverTime, 0.2f + 0.2f, 1e-5f) << "entry " << entry;
        EXPECT_EQ(box().hitData.Enemy.Get(), &animator());
        Update(flurry, 0.2f);
        EXPECT_EQ(box()._state, BoxState::Open);
        Update(flurry, 0.35f);
        EXPECT_EQ(box()._state, BoxState::Closed);
        EXPECT_FALSE(animator().GetBool(Param::IsAttacking));
        Update(flurry, 0.45f);
        EXPECT_EQ(flurry.m_AttackDataindex, 1);
        EXPECT_FLOAT_EQ(box().hitData.Damage, 15);
        EXPECT_NEAR(box().hitData.RecoverTime, 0.2f + 0.5f, 1e-5f) << "entry " << entry;
        EXPECT_EQ(box()._state, BoxState::Open);
        flurry.OnStateExit(animator(), At(0.5f), 0);
    }
}

TEST_F(MultipleAttackTest, LeavingMidWindowClosesTheBoxAndClearsTheFlags)
{
    Enter(flurry);
    Update(flurry, 0.5f);
    // Without an open window here, the checks after the exit would prove nothing.
    ASSERT_TRUE(animator().GetBool(Param::IsAttacking));
    flurry.OnStateExit(animator(), At(0.5f), 0);
    EXPECT_EQ(box()._state, BoxState::Closed);
    EXPECT_FALSE(animator().GetBool(Param::IsAttacking));
    EXPECT_FALSE(animator().GetBool(Param::AttackMode));
    // The index and the Init marks are kept in the behaviour itself, so the exit has to reset them
    // for the next entry.
    EXPECT_EQ(flurry.m_AttackDataindex, 0);
    EXPECT_FALSE(flurry.m_AttackData[1].Init);
}

TEST_F(MultipleAttackTest, AttacksCutOffMidWindowLeaveNoFrozenTurningBehind)
{
    // A jump out of an attack plays a state that never touches the freeze.
    Attack jab;
    Enter(jab);
    Update(jab, 0.5f);
    ASSERT_TRUE(animator().GetBool(Param::FreezeRotation));
    jab.OnStateExit(animator(), At(0.5f), 0);
    EXPECT_FALSE(animator().GetBool(Param::FreezeRotation));

    Enter(flurry);
    Update(flurry, 0.5f);
    ASSERT_TRUE(animator().GetBool(Param::FreezeRotation));
    flurry.OnStateExit(animator(), At(0.5f), 0);
    EXPECT_FALSE(animator().GetBool(Param::FreezeRotation));
}

// Unlike Attack, a flurry serves both requests and is not held to one chain per entry: the updates
// at 0.7 and 0.75 each record the air follow-up and then the light one, four names in total.
TEST_F(MultipleAttackTest, ChainsAfterTheLastWindowAirFirstAndRepeatsWhileHeld)
{
    Enter(flurry);
    combat->AttackInput = combat->AirAttackInput = true;
    Update(flurry, 0.6f); // the last window's end is not past it
    EXPECT_TRUE(combat->attacks.empty());
    Update(flurry, 0.7f);
    Update(flurry, 0.75f);
    EXPECT_EQ(combat->attacks, (std::vector<std::string>{"Attack1A", "Attack1", "Attack1A", "Attack1"}));
}

// OnStateMove pushes, Update raises the freeze and OnStateExit undoes both. The direction is
// local: the 90 degree turn makes it +X, and the flat 0.5 curve halves 2 to 1. VelocityChange
// ignores mass, so the body's speed is 1 as well.
TEST_F(AttackStatesTest, ForcesPushInTheCharactersFrameInsideTheirWindowAndAutoStopHalts)
{
    Rigidbody& body = *fighter.root->GetComponent<Rigidbody>();
    fighter.root->transform().SetRotation(math::Euler(0, 90, 0));
    AnimForce dash;
    dash.m_ForceMode = ForceMode::VelocityChange;
    dash.Direction = {0, 0, 2};
    dash.Range = {0.2f, 0.6f};
    dash.useCurve = true;
    dash.curve = AnimationCurve{{0, 0.5f}, {1, 0.5f}};
    Enter(dash);
    dash.OnStateMove(animator(), At(0.2f), 0); // on the bound: no push
    world.RunFrames(1);
    EXPECT_NEAR(glm::length(body.Velocity()), 0, 1e-4f);
    dash.OnStateMove(animator(), At(0.3f), 0);
    world.RunFrames(1);
    EXPECT_NEAR(body.Velocity().x, 1, 1e-3f); // +Z turned to +X, halved by the curve
    Update(dash, 0.5f);
    EXPECT_TRUE(animator().GetBool(Param::FreezeRotation));
    dash.OnStateExit(animator(), At(0.5f), 0);
    EXPECT_FALSE(animator().GetBool(Param::FreezeRotation));
    // No frame runs after the exit, so the exit itself must have stopped the body.
    EXPECT_NEAR(glm::length(body.Velocity()), 0, 1e-4f);
}

TEST_F(AttackStatesTest, BoolBehavioursWriteTheirNamedBoolOnTheirPhases)
{
    // The values alternate, so a phase that failed to write would leave the previous value
    // standing and be noticed.
    m_AnimatorSetBool set;
    set.BoolString = std::string(Param::Guard);
    set.BoolEnterValue = true;
    set.BoolUpdate = false;
    set.BoolExitValue = true;
    Enter(set);
    EXPECT_TRUE(animator().GetBool(Param::Guard));
    Update(set, 0.5f);
    EXPECT_FALSE(animator().GetBool(Param::Guard));
    set.OnStateExit(animator(), At(1), 0);
    EXPECT_TRUE(animator().GetBool(Param::Guard));

    m_AnimatorExitBool clear;
    clear.BoolString = std::string(Param::Guard);
    clear.OnStateExit(animator(), At(1), 0);
    EXPECT_FALSE(animator().GetBool(Param::Guard));

    m_AnimatorBool_Range ranged;
    ranged.BoolName = std::string(Param::Guard);
    Update(ranged, 0.5f);
    ranged.OnStateExit(animator(), At(1), 0);
    EXPECT_FALSE(animator().GetBool(Param::Guard));
}
} // namespace game::test
