/*
 * Checks what a hit does to a character's health, animation, heading, health bar and events, and
 * to the attacker who struck. One test lets an open hit box find the victim through physics; the
 * others pass a hit record straight to Damage. The record carries the attacker's animator, which
 * links the two sides: both freeze during the hit pause, and the victim turns to face its owner. A
 * hit opens a recovery window, so tests wait it out before striking again.
 */
#include "tests/combat/CombatFixture.h"

#include "combat/PlayerHealth.h"
#include "core/EventManager.h"
#include "core/ParticlesList.h"

#include "platform/runtime/Template.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

namespace game::test
{
using namespace platform;
namespace Param = CharacterAnimation::Param;

namespace
{
// A listener target whose count shows how often an event fired, not merely that it did.
class Counter : public Component
{
public:
    int count = 0;
    void Hit() { ++count; }
};

struct HealthTest : ::testing::Test
{
    platform::test::World world;
    Fighter attacker, victim;
    Ref<CharacterHealth> health;

    // At the default 1.3 m the victim's hurt box spans z 1.0 to 1.6, so its near face lies at the
    // centre of the attacker's hit box, while the two capsules of radius 0.3 stay apart. `health`
    // is set after the load, so `extra` has to go through victim.root.
    template <class Health = CharacterHealth>
    void Build(Vector3 victimAt = {0, 0, 1.3f}, std::function<void()> extra = {})
    {
        world.LoadScene("arena", [&] {
            attacker = MakeFighter<void>("Attacker", {0, 0, 0}, Side::Player);
            victim = MakeFighter<Health>("Victim", victimAt, Side::Enemy);
            if (extra) extra();
        });
        world.RunFrames(1);
        health = victim.root->GetComponent<CharacterHealth>();
    }
    Animator& VictimAnimator() const { return *victim.root->GetComponent<Animator>(); }
    Animator& AttackerAnimator() const { return *attacker.root->GetComponent<Animator>(); }
    // The recover time of 0.3 is why tests let 0.4 s pass between two blows.
    HitData Blow(float damage) const
    {
        HitData h;
        h.Damage = damage;
        h.Enemy = AttackerAnimator();
        h.RecoverTime = 0.3f;
        h.HitPause = 0.1f;
        return h;
    }
    std::string VictimState() const
    {
        const Animator& a = VictimAnimator();
        return a.IsInTransition(0) ? a.GetNextAnimatorStateInfo(0).name : a.GetCurrentAnimatorStateInfo(0).name;
    }
};
} // namespace

// The arm ends up at z 1.1 and height 1.2, inside the hit box's reach together with the hurt box.
// Two colliders still cost 10, not 20. With a window of 0.5 s, health is 90 after 0.4 s and drops
// to 80 once 0.6 s have passed with the box still open.
TEST_F(HealthTest, AnOpenHitBoxOverTwoCollidersHitsOncePerRecoveryWindow)
{
    Build({0, 0, 1.3f}, [&] {
        GameObject& arm = GameObject::Create("Arm", victim.root->transform());
        arm.transform().SetLocalPosition({0, 1.2f, -0.2f});
        auto& box = arm.AddComponent<BoxCollider>();
        box.SetSize({0.2f, 0.2f, 0.2f});
        box.SetIsTrigger(true);
        arm.SetLayer(PhysicsLayers::HurtBox);
    });
    HitData blow = Blow(10);
    blow.RecoverTime = 0.5f;
    attacker.combat->InitHitBox(blow);
    attacker.hitBox->startCheckingCollision();
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(health->CurrentHealth, 90);
    world.RunFor(0.4);
    EXPECT_FLOAT_EQ(health->CurrentHealth, 90);
    EXPECT_TRUE(health->Recovering);
    world.RunFor(0.2);
    EXPECT_FLOAT_EQ(health->CurrentHealth, 80);
}

TEST_F(HealthTest, AHitPlaysAReactionLowersHealthAndItsBarAndFacesTheAttacker)
{
    Ref<Slider> bar;
    Build({3, 0, 0}, [&] {
        GameObject& ui = GameObject::Create("Bar");
        bar = ui.AddComponent<Slider>();
        // Assigned before the first frame, so that the bar already has its maximum of 100 when
        // Build returns.
        victim.root->GetComponent<CharacterHealth>()->HealthBar = bar;
    });
    EXPECT_FLOAT_EQ(bar->maxValue, 100);
    auto counter = &victim.root->AddComponent<Counter>();
    health->OnDamage.AddListener(counter, &Counter::Hit);

    HitData blow = Blow(25);
    blow.DamageAnimation = {"Attack2"}; // any state the asset names
    health->Damage(blow);
    world.RunFrames(1);
    EXPECT_EQ(VictimState(), "Attack2");
    EXPECT_FLOAT_EQ(health->CurrentHealth, 75);
    EXPECT_FLOAT_EQ(bar->Value(), 75);
    EXPECT_EQ(counter->count, 1);
    EXPECT_NEAR(victim.root->transform().Forward().x, -1, 1e-4f);

    // No reaction listed: the hit still costs health.
    world.RunFor(0.4);
    blow.DamageAnimation.clear();
    health->Damage(blow);
    EXPECT_FLOAT_EQ(health->CurrentHealth, 50);
}

// Guarding is set directly on the combat component, without an input step. The block skips the
// health loss and OnDamage, but the recovery, the pause on both animators and the turn still
// happen. The spark must be gone again after 5.1 s.
TEST_F(HealthTest, ABlockCostsNoHealthButStillRecoversPausesTurnsAndSparks)
{
    auto sparks = std::make_shared<ParticlesList>();
    sparks->Data.push_back(std::make_shared<Template<Transform>>(
        "Spark", []() -> Transform& { return GameObject::Create("Spark").transform(); }));
    Build({3, 0, 0}, [&] { victim.root->GetComponent<CharacterHealth>()->ParticleDamage = sparks; });
    auto counter = &victim.root->AddComponent<Counter>();
    health->OnDamage.AddListener(counter, &Counter::Hit);
    victim.combat->Guarding = true;

    health->Damage(Blow(25));
    world.RunFrames(1);
    EXPECT_EQ(VictimState(), "Guard_Hit");
    EXPECT_FLOAT_EQ(health->CurrentHealth, 100);
    EXPECT_EQ(counter->count, 0);
    EXPECT_TRUE(health->Recovering);
    EXPECT_EQ(VictimAnimator().Speed(), 0);
    EXPECT_EQ(AttackerAnimator().Speed(), 0);
    EXPECT_NEAR(victim.root->transform().Forward().x, -1, 1e-4f);
    EXPECT_NE(GameObject::Find("Spark"), nullptr);
    world.RunFor(5.1);
    EXPECT_EQ(GameObject::Find("Spark"), nullptr);
}

TEST_F(HealthTest, HitPauseFreezesBothAnimationsForItsTimeThenRestoresSpeed)
{
    Build();
    world.RunFor(0.2);
    const float victimBefore = VictimAnimator().GetCurrentAnimatorStateInfo(0).normalizedTime;
    const float attackerBefore = AttackerAnimator().GetCurrentAnimatorStateInfo(0).normalizedTime;
    HitData blow = Blow(1);
    // With no reaction to play, the victim stays in the idle state, so its normalised time can be
    // compared with the value taken before the hit. The pause is 0.2 s: at 0.15 both are still
    // frozen, at 0.25 both run again.
    blow.DamageAnimation.clear();
    blow.HitPause = 0.2f;
    health->Damage(blow);
    world.RunFor(0.15);
    EXPECT_FLOAT_EQ(VictimAnimator().GetCurrentAnimatorStateInfo(0).normalizedTime, victimBefore);
    EXPECT_FLOAT_EQ(AttackerAnimator().GetCurrentAnimatorStateInfo(0).normalizedTime, attackerBefore);
    world.RunFor(0.1);
    EXPECT_EQ(VictimAnimator().Speed(), 1);
    EXPECT_EQ(AttackerAnimator().Speed(), 1);
    world.RunFrames(2);
    EXPECT_GT(VictimAnimator().GetCurrentAnimatorStateInfo(0).normalizedTime, victimBefore);
}

TEST_F(HealthTest, AVictimSwitchedOffMidPauseNeverLeavesTheAttackerFrozen)
{
    Build();
    HitData blow = Blow(1);
    blow.HitPause = 0.5f;
    health->Damage(blow);
    world.RunFrames(2);
    ASSERT_EQ(AttackerAnimator().Speed(), 0);
    // Only a few frames of the 0.5 s pause have passed, so the attacker's speed has to be restored
    // by the switch-off and not by the pause running out.
    victim.root->SetActive(false); // stops the victim's routines
    world.RunFrames(1);
    EXPECT_EQ(AttackerAnimator().Speed(), 1);
}

// Two blows of 40 take health from 100 to 60 and then to 20. Reaching MinHealth exactly is enough
// to die, so the bound is inclusive.
TEST_F(HealthTest, DamageReachingTheMinimumKillsAndDeathIsFinal)
{
    Build();
    auto counter = &victim.root->AddComponent<Counter>();
    health->OnDead.AddListener(counter, &Counter::Hit);
    HitData blow = Blow(40);
    blow.DeathStateID = 1;
    health->MinHealth = 20;
    health->Damage(blow);
    world.RunFor(0.4);
    EXPECT_FALSE(health->IsDead());
    health->Damage(blow); // 100 - 80 == MinHealth
    EXPECT_TRUE(health->IsDead());
    EXPECT_EQ(counter->count, 1);
    EXPECT_TRUE(VictimAnimator().GetBool(Param::Death));
    EXPECT_EQ(VictimAnimator().GetInteger(Param::DeathStateID), 1);
    EXPECT_FALSE(victim.root->GetComponent<CapsuleCollider>()->Enabled());
    world.RunFrames(2);
    EXPECT_EQ(VictimState(), "Dying");
    EXPECT_FALSE(victim.hurtBox->gameObject().ActiveSelf());

    // Later hits only choose the death animation.
    world.RunFor(0.4);
    blow.DeathStateID = 2;
    health->Damage(blow);
    EXPECT_FLOAT_EQ(health->CurrentHealth, 20);
    EXPECT_EQ(VictimAnimator().GetInteger(Param::DeathStateID), 2);
    EXPECT_FALSE(health->Recovering);
    EXPECT_EQ(counter->count, 1);
}

// The slider is published before the first frame, and PlayerHealth is added by hand so that its
// variable can be set within the same load.
TEST_F(HealthTest, TheHerosDeathFailsTheQuestAndHisBarIsThePublishedSlider)
{
    auto published = std::make_shared<TransformVar>();
    Ref<Slider> bar;
    world.LoadScene("arena", [&] {
        GameObject& ui = GameObject::Create("HealthSlider");
        bar = ui.AddComponent<Slider>();
        published->SetValue(ui.transform());
        attacker = MakeFighter<void>("Thug", {0, 0, 1.3f}, Side::Enemy);
        victim = MakeFighter<void>("Hero", {0, 0, 0}, Side::Player);
        victim.root->AddComponent<PlayerHealth>().m_HealthSlider = published;
    });
    world.RunFrames(1);
    health = victim.root->GetComponent<CharacterHealth>();
    EXPECT_EQ(health->HealthBar.Get(), bar.Get());
    auto& failed = victim.root->AddComponent<Counter>();
    EventManager::OnQuestFailed.Add(&failed, &Counter::Hit);
    health->Damage(Blow(100));
    // The event is static and outlives this test's world, so the listener is taken off before the
    // checks.
    EventManager::OnQuestFailed.Remove(&failed, &Counter::Hit);
    EXPECT_EQ(failed.count, 1);
    EXPECT_FLOAT_EQ(bar->Value(), 0);
}
} // namespace game::test
