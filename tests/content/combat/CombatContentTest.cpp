/*
 * Plays the real hero and dummy templates against each other in a small arena, with scripted
 * input, and checks damage, animation states and death. Arena registers the content, lays the
 * ground, spawns the fighters through a callback and lets them settle; journals are attached
 * afterwards. RunUntil then advances time while its predicate presses buttons or samples states as
 * well as deciding when to stop. Tests that hold an input release it again themselves.
 */
#include "support/World.h"

#include "combat/CharacterHealth.h"
#include "combat/CombatMechanics.h"
#include "combat/PlayerHealth.h"
#include "content/combat/FighterRig.h"
#include "content/combat/TrainingDummies.h"
#include "content/hero/HeroContent.h"
#include "content/hero/HeroTemplates.h"
#include "core/EventManager.h"
#include "player/CharacterAnimation.h"
#include "player/CharacterController.h"

#include "platform/animation/Animator.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::test;

namespace
{
// A component, so that it can be attached to the hero and own the subscription to the quest event.
class Counter : public Component
{
public:
    int count = 0;
    void Hit() { ++count; }
};

struct Arena
{
    World w;
    explicit Arena(const std::function<void()>& build)
    {
        // Comes before the scene loads because the callback may instantiate hero templates.
        content::RegisterHeroContent();
        w.LoadScene("Arena", [&] {
            auto& ground = GameObject::Create("Ground");
            // A box 1 high centred at -0.5 has its top at y = 0, the height at which the fighters
            // are placed.
            ground.transform().SetPosition({0, -0.5f, 0});
            ground.AddComponent<BoxCollider>().SetSize({100, 1, 100});
            build();
        });
        w.RunFrames(2);
    }
};

// Yaw is in degrees: 0 faces along positive z, and 180 turns the dummy back towards a fighter at
// the origin.
game::CharacterHealth& Dummy(const std::shared_ptr<Template<game::CharacterHealth>>& t, Vector3 at, float yaw)
{
    return Instantiate(*t, at, math::Euler(0, yaw, 0));
}

/// Puts a dummy on the hero's side, so the other dummies may hurt it.
void SwitchSides(game::CharacterHealth& h)
{
    // The character type, the layers it attacks and the layer of its own body change together.
    // Changing only some of them would leave the dummy half on each side.
    auto& combat = *h.GetComponent<game::CombatMechanics>();
    combat.m_CharacterType = game::CharacterType::Player;
    combat.layerMask = 1 << content::combat::EnemyBodyLayer();
    h.gameObject().SetLayer(content::combat::PlayerBodyLayer());
}

/// A standing target with a fighter's body and a hurt box of `hurtSize` resting on the ground.
game::CharacterHealth& Post(Vector3 at, Vector3 hurtSize)
{
    GameObject& target = GameObject::Create("Post");
    target.transform().SetPosition(at);
    // A body the hero's lunges stop against, as a fighter's would.
    auto& body = target.AddComponent<CapsuleCollider>();
    body.SetRadius(0.35f);
    body.SetHeight(1.8f);
    // Half the height of 1.8, so the capsule stands on the target's origin instead of sinking into
    // the ground.
    body.SetCenter({0, 0.9f, 0});
    auto& h = target.AddComponent<game::CharacterHealth>();
    // Far more than the 60 points the whole combo deals, so the post outlasts every blow.
    h.MaxHealth = 1000;
    GameObject& hurt = GameObject::Create("HurtBox", target.transform());
    hurt.transform().SetLocalPosition({0, hurtSize.y / 2, 0});
    hurt.SetLayer(game::PhysicsLayers::HurtBox);
    auto& box = hurt.AddComponent<BoxCollider>();
    box.SetSize(hurtSize);
    box.SetIsTrigger(true);
    return h;
}

/// The damage of each blow `h` takes from now on, kept on `h` itself.
const std::vector<float>& Journal(game::CharacterHealth& h)
{
    // The record is a component on the fighter itself, so the returned reference stays valid as
    // long as that component lives. A caller can keep it and watch it grow while frames run.
    struct Blows : Component
    {
        std::vector<float> damage;
        float last = 0;
    };
    Blows& blows = h.gameObject().AddComponent<Blows>();
    // Health must already hold its starting value when the journal is attached, because the first
    // blow is measured from here.
    blows.last = h.CurrentHealth;
    h.OnDamage.AddListener(&blows, [&blows, &h] {
        // OnDamage carries no amount, so the blow is the drop since the last call: 1000 to 992
        // records 8. The stored health is updated afterwards, or the difference would be zero.
        blows.damage.push_back(blows.last - h.CurrentHealth);
        blows.last = h.CurrentHealth;
    });
    return blows.damage;
}

std::string Playing(const game::CharacterHealth& h)
{
    const Animator& a = *h.GetComponent<Animator>();
    // During a blend the state being entered is reported, so a short reaction counts from the
    // first frame of its transition.
    return a.IsInTransition(0) ? a.GetNextAnimatorStateInfo(0).name : a.GetCurrentAnimatorStateInfo(0).name;
}
} // namespace

// The hero's clips, hit windows and hit box agree: each blow of the combo and each of the
// finisher's hits lands exactly once on a target standing in reach.
TEST(CombatContent, EveryBlowOfTheHerosComboLandsOnceOnATargetInReach)
{
    Ref<game::CharacterController> hero;
    Ref<game::CharacterHealth> post;
    Arena a([&] {
        hero = Instantiate(*content::hero::HeroTemplate(0), Vector3(0), math::Identity());
        post = Post({0, 0, 1.0f}, {0.5f, 1.8f, 0.4f});
    });
    const std::vector<float>& damage = Journal(*post);
    std::set<std::string> states;
    // Presses in quick succession: each state chains on the first one after its blow.
    const bool done = a.w.RunUntil(
        [&] {
            // Pressed anew on each check, so that a press is there whenever the current state is
            // ready to chain.
            Input::Script().Press("Fire1");
            states.insert(Playing(*hero->GetComponent<game::CharacterHealth>()));
            return damage.size() >= 6;
        },
        8);
    ASSERT_TRUE(done) << damage.size() << " blows landed";
    // Three combo attacks, then the finisher's three hits. Comparing the whole list in order also
    // catches a blow that lands twice, since it would shift the later values.
    EXPECT_EQ(damage, (std::vector<float>{8, 10, 14, 6, 6, 16}));
    for (const char* s : {"Attack1", "Attack2", "Attack3", "Finisher"}) EXPECT_TRUE(states.count(s)) << s;
}

TEST(CombatContent, TheGuardingDummyBlocksTheStrikingDummysSwingWithoutLosingHealth)
{
    Ref<game::CharacterHealth> striker, guard;
    Arena a([&] {
        striker = Dummy(content::combat::StrikingDummyTemplate(), {0, 0, 0}, 0);
        guard = Dummy(content::combat::GuardingDummyTemplate(), {0, 0, 1.0f}, 180);
    });
    SwitchSides(*guard);
    bool blocked = false;
    a.w.RunUntil(
        [&] {
            blocked = blocked || Playing(*guard) == game::CharacterAnimation::State::GuardHit;
            return false;
        },
        3);
    EXPECT_TRUE(blocked);
    // Together with the guard reaction seen above, full health means the swing was blocked and did
    // not simply miss.
    EXPECT_FLOAT_EQ(guard->CurrentHealth, guard->MaxHealth);
    EXPECT_TRUE(guard->GetComponent<game::CombatMechanics>()->Guarding);
}

TEST(CombatContent, AFelledDummyLiesStillOnTheGroundWithItsHurtBoxOff)
{
    Ref<game::CharacterHealth> striker, victim;
    Arena a([&] {
        striker = Dummy(content::combat::StrikingDummyTemplate(), {0, 0, 0}, 0);
        victim = Dummy(content::combat::StrikingDummyTemplate(), {0, 0, 1.0f}, 180);
    });
    SwitchSides(*victim);
    // Leaves so little health that the victim falls within the 4 second limit.
    victim->CurrentHealth = 5;
    ASSERT_TRUE(a.w.RunUntil([&] { return victim->IsDead(); }, 4));
    a.w.RunFor(3);
    const Animator& animator = *victim->GetComponent<Animator>();
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsTag(game::CharacterAnimation::DeadTag));
    EXPECT_FALSE(victim->GetComponent<CapsuleCollider>()->Enabled());
    // The capsule is off by now and cannot rest on the ground, so staying at y = 0 shows that the
    // body is not left falling.
    EXPECT_NEAR(victim->transform().Position().y, 0, 1e-3f);
    EXPECT_FALSE(victim->transform().Find("HurtBox")->gameObject().ActiveSelf());
}

TEST(CombatContent, TheHerosDeathFailsTheQuestAndLeavesHimLyingOnTheStreet)
{
    Ref<game::CharacterController> hero;
    Arena a([&] { hero = Instantiate(*content::hero::HeroTemplate(0), Vector3(0), math::Identity()); });
    auto& failed = hero->gameObject().AddComponent<Counter>();
    game::EventManager::OnQuestFailed.Add(&failed, &Counter::Hit);
    game::HitData blow;
    blow.Damage = 1000;
    hero->GetComponent<game::PlayerHealth>()->Damage(blow);
    // The event is shared by the whole program, so the counter is removed before the hero who
    // carries it goes away. The count is read without running a frame, which means the event is
    // raised inside Damage itself.
    game::EventManager::OnQuestFailed.Remove(&failed, &Counter::Hit);
    EXPECT_EQ(failed.count, 1);
    a.w.RunFor(3);
    EXPECT_NEAR(hero->transform().Position().y, 0, 0.05f);
    EXPECT_TRUE(hero->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsTag(game::CharacterAnimation::DeadTag));
}

// A hero who keeps walking into the striking dummy and never fights back goes down.
TEST(CombatContent, TheStrikingDummyCanBeatAHeroWhoDoesNotFightBack)
{
    Ref<game::CharacterController> hero;
    Arena a([&] {
        hero = Instantiate(*content::hero::HeroTemplate(0), Vector3(0), math::Identity());
        Dummy(content::combat::StrikingDummyTemplate(), {0, 0, 1.0f}, 180);
    });
    const game::PlayerHealth& health = *hero->GetComponent<game::PlayerHealth>();
    // Walking forward all the time brings the hero back into the dummy's reach after he has been
    // pushed away.
    Input::Script().Hold("Vertical", 1);
    EXPECT_TRUE(a.w.RunUntil([&] { return health.IsDead(); }, 30));
    Input::Script().Release("Vertical");
}

// The hero's template hands the fly ability his hit box: boosting through a fighter rams him.
TEST(CombatContent, ABoostingHeroRamsAFighterInHisWay)
{
    Ref<game::CharacterController> hero;
    Ref<game::CharacterHealth> fighter;
    Arena a([&] {
        hero = Instantiate(*content::hero::HeroTemplate(0), Vector3(0), math::Identity());
        // A ledge lifts the fighter to the flying hero's height: at his lowest hover the ram passes
        // over a fighter standing in the street.
        GameObject& ledge = GameObject::Create("Ledge");
        // Centred at 0.45 and 0.9 high, the ledge has its top at 0.9, the height at which the
        // fighter is placed.
        ledge.transform().SetPosition({0, 0.45f, 30});
        ledge.AddComponent<BoxCollider>().SetSize({2, 0.9f, 2});
        fighter = Dummy(content::combat::StrikingDummyTemplate(), {0, 0.9f, 30}, 180);
    });
    const std::vector<float>& damage = Journal(*fighter);
    Input::Script().Press("Fly");
    // Takeoff is not immediate, so the test waits for flight before holding the boost inputs.
    ASSERT_TRUE(a.w.RunUntil([&] { return hero->Fly(); }, 0.5));
    Input::Script().Hold("Vertical", 1);
    Input::Script().Hold("Run");
    // The result is kept so that both inputs are released before the assertion, which would leave
    // the test at once on failure.
    const bool rammed = a.w.RunUntil([&] { return !damage.empty(); }, 3);
    Input::Script().Release("Run");
    Input::Script().Release("Vertical");
    ASSERT_TRUE(rammed) << "the hero reached z " << hero->transform().Position().z << ", boosting "
                        << hero->Boost();
    EXPECT_FLOAT_EQ(damage.front(), 15) << "the ram's record, not a blow's";
}

// The hero's super-hero landing knocks back a fighter standing within 15 m.
TEST(CombatContent, ASuperHeroLandingKnocksBackANearbyFighter)
{
    Ref<game::CharacterController> hero;
    Ref<game::CharacterHealth> near, far;
    Arena a([&] {
        hero = Instantiate(*content::hero::HeroTemplate(0), Vector3(0), math::Identity());
        near = Dummy(content::combat::StrikingDummyTemplate(), {0, 0, 8}, 180);
        // Placed behind the hero at 17, outside the 15 m radius, and turned to face him as the
        // near one does.
        far = Dummy(content::combat::StrikingDummyTemplate(), {0, 0, -17}, 0);
    });
    // Both journals start before takeoff, so damage dealt at the very moment of landing is not
    // missed.
    const std::vector<float>& nearDamage = Journal(*near);
    const std::vector<float>& farDamage = Journal(*far);
    Input::Script().Press("Fly");
    ASSERT_TRUE(a.w.RunUntil([&] { return hero->Fly(); }, 0.5));
    // Climbing for 1.5 seconds gains the height to come down from; the descent is then held until
    // flight ends.
    Input::Script().Hold("FlyUp");
    a.w.RunFor(1.5);
    Input::Script().Release("FlyUp");
    a.w.RunFor(0.5);
    Input::Script().Hold("FlyDown");
    ASSERT_TRUE(a.w.RunUntil([&] { return !hero->Fly(); }, 3)) << "the landing ends flight";
    Input::Script().Release("FlyDown");
    std::set<std::string> states;
    // Samples the fighter for a full second, because the knock back may begin some frames after
    // the landing.
    a.w.RunUntil(
        [&] {
            states.insert(Playing(*near));
            return false;
        },
        1);
    // Equality with a single entry also rules out a landing that strikes the same fighter twice.
    EXPECT_EQ(nearDamage, std::vector<float>{25});
    // Either of the two reactions is accepted, so the test does not depend on which one is played.
    EXPECT_TRUE(states.count("KnockBack") || states.count("KnockBack1"));
    EXPECT_TRUE(farDamage.empty()) << "17 m away";
}
