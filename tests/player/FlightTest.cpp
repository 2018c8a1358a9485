/*
 * Checks the hero's flight: hovering, speeds, dodges, boost fades, the landing out of a dive and
 * steering near a surface. The fixture puts him in the air without ground, switches flight on and
 * runs two frames before a test takes over. Tests then set the driver's move, boost or jump, and
 * use its beforeMove and afterMove hooks to force or sample values within a step. Results are read
 * from the velocity, the animator state being entered and the controller's fields. Scenery goes in
 * through the constructor's callback, so that it exists before the first frame.
 */
#include "tests/player/HeroFixture.h"

#include "combat/IDamageAble.h"
#include "core/EventManager.h"

#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

using namespace platform;
using namespace platform::test;
using namespace game;
using namespace game::test;

namespace
{
// Only walls on this layer are seen by the dodge rays. Roofs and the sea stay off it, so they
// cannot set off a dodge.
constexpr int kObstacleLayer = 20;
constexpr float kHeight = 40;

struct Fixture
{
    World w;
    HeroScene hero;
    /// Built in the scene before the first frame.
    explicit Fixture(const std::function<void(HeroScene&)>& extra = {}, HeroOptions o = {.ground = false, .start = {0, kHeight, 0}})
    {
        w.LoadScene("Flight", [&] {
            hero.Build(o);
            // Runs after the hero is built, so the callback may use his components. An empty
            // callback is skipped.
            if (extra) extra(hero);
        });
        CharacterController& c = *hero.controller;
        // Off the masks of his own rays, as in the game.
        c.gameObject().SetLayer(LayerMask::NameToLayer("Player"));
        // The mask has one bit per layer, so the layer number has to be shifted into place.
        c.flyObstacletMask = 1 << kObstacleLayer;
        c.SetFly(true);
        w.RunFrames(2);
    }
    CharacterController& c() { return *hero.controller; }
    /// The state playing or being faded to on layer 0.
    bool Entering(std::string_view state)
    {
        // A cross-fade names its target as the next state until it finishes, so checking the
        // current state alone would miss a fade that has just begun.
        return hero.animator->GetNextAnimatorStateInfo(0).IsName(state) ||
               hero.animator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    bool AnyDodge()
    {
        for (auto s : {State::DodgeRight, State::DodgeLeft, State::DodgeUp, State::DodgeDown})
            if (Entering(s)) return true;
        return false;
    }
};

// `at` is the centre, so the top surface lies half the height above it: a box 1 high at kHeight -
// 2.5 has its top at kHeight - 2.
void Box(const char* name, Vector3 at, Vector3 size, int layer = 0)
{
    auto& go = GameObject::Create(name);
    go.SetLayer(layer);
    go.transform().SetPosition(at);
    go.AddComponent<BoxCollider>().SetSize(size);
}

/// Health stand-in that records what reaches it.
class DamageRecorder : public Component, public IDamageAble
{
public:
    // Holds copies, so a hit can still be examined after the Damage call has returned.
    std::vector<HitData> hits;
    bool IsDead() const override { return false; }
    void Damage(const HitData& Data) override { hits.push_back(Data); }
};
} // namespace

TEST(Flight, HoversWithoutGravityCountingAsGroundedAndFliesAtPlainOrBoostSpeed)
{
    Fixture f;
    EXPECT_FALSE(f.hero.body->UseGravity());
    EXPECT_TRUE(f.c().m_IsGrounded);
    f.w.RunFrames(10);
    EXPECT_NEAR(f.c().transform().Position().y, kHeight, 0.05f) << "no fall while hovering";

    struct Case
    {
        const char* name;
        Vector3 move;
        float flyUp;
        bool boost;
        Vector3 velocity;
    };
    // Plain speed is 20 times the input, so 0.5 gives 10 and a full lift gives 20. A full forward
    // move flies at 60 even with boost off. In the last row neither the sideways move nor the lift
    // shows in the result, which is 60 straight along the hero's facing.
    for (const Case& k : {Case{"half forward: plain speed", {0, 0, 0.5f}, 0, false, {0, 0, 10}},
                          Case{"up", {0, 0, 0}, 1, false, {0, 20, 0}},
                          Case{"full forward: boost speed", {0, 0, 1}, 0, false, {0, 0, 60}},
                          Case{"boost ignores the move", {0.3f, 0, 0}, 1, true, {0, 0, 60}}})
    {
        SCOPED_TRACE(k.name);
        f.hero.driver->move = k.move;
        f.hero.driver->boost = k.boost;
        f.c().m_FlyUp = k.flyUp;
        // The rows share one hero, and an earlier move may have turned him. The expected
        // velocities are in world axes, so he has to face +Z again.
        f.c().transform().SetRotation(math::Identity());
        f.w.RunFrames(1);
        const Vector3 v = f.hero.Velocity();
        EXPECT_NEAR(v.x, k.velocity.x, 1e-3f);
        EXPECT_NEAR(v.y, k.velocity.y, 1e-3f);
        EXPECT_NEAR(v.z, k.velocity.z, 1e-3f);
    }
}

TEST(Flight, AutomaticDodgeTakesTheFirstFreeRayInOrderAndBreaksRightWhenAllAreBlocked)
{
    struct Case
    {
        const char* name;
        std::vector<Vector3> blocked; // obstacle centres, 5 m ahead
        std::string_view dodge;       // empty: none
    };
    const Vector3 c{0, kHeight, 5}, r{5, kHeight, 5}, l{-5, kHeight, 5}, u{0, kHeight + 5, 5}, d{0, kHeight - 5, 5};
    // After the first row, each row blocks one ray more, which reveals the order right, left, up,
    // down. The first row blocks all four sides but leaves the centre open, and no dodge may
    // start: it takes a blocked centre ray to cause one.
    for (const Case& k : {Case{"centre clear", {r, l, u, d}, {}},
                          Case{"right free", {c}, State::DodgeRight},
                          Case{"left free", {c, r}, State::DodgeLeft},
                          Case{"up free", {c, r, l}, State::DodgeUp},
                          Case{"down free", {c, r, l, u}, State::DodgeDown},
                          Case{"all blocked", {c, r, l, u, d}, State::DodgeRight}})
    {
        SCOPED_TRACE(k.name);
        Fixture f([&](HeroScene&) {
            for (const Vector3& at : k.blocked) Box("Wall", at, {2, 2, 2}, kObstacleLayer);
        });
        f.c().m_FlyBoostMoveSpeed = 0; // stay in front of the walls
        f.w.RunFor(0.3);               // the cool-down runs out
        // Boost comes on only after the wait, so a dodge is already allowed in the very next step.
        f.hero.driver->boost = true;
        f.w.RunFrames(1);
        if (k.dodge.empty())
            EXPECT_FALSE(f.AnyDodge());
        else
            EXPECT_TRUE(f.Entering(k.dodge));
        // The flag is spent by a dodge and stays set without one, so it must agree with the
        // animator check above.
        EXPECT_EQ(f.c()._canflyDodge, k.dodge.empty());
    }
}

TEST(Flight, DodgesAreAQuarterSecondApartAndNoneStartsDuringTheLanding)
{
    Fixture f([](HeroScene&) { Box("Wall", {0, kHeight, 5}, {2, 2, 2}, kObstacleLayer); });
    f.c().m_FlyBoostMoveSpeed = 0;
    // A dodge spends the cool-down it has just earned, in the same step.
    std::vector<double> dodges;
    f.hero.driver->afterMove = [&] {
        // Both conditions together mark the step in which a dodge starts. The spent flag alone
        // would also match the steps of the cool-down that follows.
        if (!f.c()._canflyDodge && f.c()._flyDodgeTimer == 0) dodges.push_back(Time::GameTime());
    };
    f.hero.driver->boost = true;
    f.w.RunFor(1.2);
    // At least a quarter second lies between dodges, so 1.2 s has room for four or five. Asking
    // for three leaves slack for the fixed step length, and ensures there are gaps to compare.
    ASSERT_GE(dodges.size(), 3u);
    for (size_t i = 1; i < dodges.size(); ++i) EXPECT_GT(dodges[i] - dodges[i - 1], 0.25 - 1e-6);

    f.hero.animator->SetBool(Param::SuperHeroLanding, true);
    f.w.RunFrames(1);
    // Forgets the earlier dodges, including one that may have started in the frame where the flag
    // was set. The following second would otherwise have room for several more.
    dodges.clear();
    f.w.RunFor(1);
    EXPECT_TRUE(dodges.empty());
}

TEST(Flight, ManualDodgeFollowsTheHeadingErrorThenTheVerticalInputPastThreeQuarters)
{
    // The heading error is tested first. In the up and down rows it is 0.738, inside the bound, so
    // the vertical input of 0.8 decides. With 0.7 neither passes and nothing happens. The last row
    // repeats the first one's move without boost, which alone must prevent the dodge.
    struct Case
    {
        const char* name;
        Vector3 move; // world = local: the hero faces +Z
        float flyUp;
        bool boost;
        std::string_view dodge;
    };
    // atan2(1, 1) = 0.785 rad is past the bound, atan2(1, 1.1) = 0.738 is not.
    for (const Case& k : {Case{"right", {1, 0, 1}, 0, true, State::DodgeRight},
                          Case{"left", {-1, 0, 1}, 0, true, State::DodgeLeft},
                          Case{"up", {1, 0, 1.1f}, 0.8f, true, State::DodgeUp},
                          Case{"down", {1, 0, 1.1f}, -0.8f, true, State::DodgeDown},
                          Case{"inside both bounds", {1, 0, 1.1f}, 0.7f, true, {}},
                          Case{"not boosting", {1, 0, 1}, 0, false, {}}})
    {
        SCOPED_TRACE(k.name);
        Fixture f;
        f.c().m_FlyBoostMoveSpeed = f.c().m_FlyMoveSpeed = 0;
        // Without turning, the hero keeps facing +Z and the heading error stays as the row gives
        // it. Otherwise it would shrink during the two frames before the jump.
        f.c().m_StationaryTurnSpeed = f.c().m_MovingTurnSpeed = 0;
        f.hero.driver->move = glm::normalize(k.move);
        f.hero.driver->boost = k.boost;
        f.c().m_FlyUp = k.flyUp;
        f.w.RunFrames(2);
        // Jump is what asks for the manual dodge. No walls exist in this test, so an automatic
        // dodge cannot be mistaken for it.
        f.hero.driver->jump = true;
        f.w.RunFrames(1);
        if (k.dodge.empty())
            EXPECT_FALSE(f.AnyDodge());
        else
            EXPECT_TRUE(f.Entering(k.dodge));
    }
}

TEST(Flight, BoostStartAndStopCrossFadeButTheStopNeverCutsTheLanding)
{
    Fixture f;
    int started = 0;
    f.c().OnBoostStarted.AddListener([&] { ++started; });
    f.hero.driver->boost = true;
    f.w.RunFrames(2);
    EXPECT_TRUE(f.Entering(State::FastMoveStart));
    // Boost has been held for two frames but is announced once, so the event marks the start and
    // not the holding.
    EXPECT_EQ(started, 1);
    f.hero.driver->boost = false;
    f.w.RunFrames(1);
    EXPECT_TRUE(f.Entering(State::FastMoveStop));
    EXPECT_FALSE(f.c()._boostStart);

    f.hero.driver->boost = true;
    f.w.RunFrames(2);
    EXPECT_EQ(started, 2);
    // A fade of zero length makes the landing the current state by the next frame, so the release
    // of boost below happens in the middle of it.
    f.hero.animator->CrossFade(State::SuperHeroLanding, 0);
    f.w.RunFrames(1);
    f.hero.driver->boost = false;
    f.w.RunFrames(1);
    EXPECT_TRUE(f.hero.animator->GetCurrentAnimatorStateInfo(0).IsName(State::SuperHeroLanding));
    EXPECT_FALSE(f.hero.animator->GetNextAnimatorStateInfo(0).IsName(State::FastMoveStop));
    // The boost still ends in the controller. What the landing suppresses is just the fade to the
    // stop animation.
    EXPECT_FALSE(f.c()._boostStart);
}

TEST(Flight, ADiveLandsOnlyFasterThanTenWithTheVerticalSpeedBelowMinusTen)
{
    struct Case
    {
        const char* name;
        Vector3 velocity; // just before the check
        bool lands;
    };
    // Both bounds are strict. (0, -10.01, 30) has a speed of about 31.6 and lands, while -10 with
    // the same forward speed does not. The level row is fast enough but sinks at only 9.9.
    for (const Case& k : {Case{"steep dive", {0, -10.5f, 0}, true},
                          Case{"shallow fast dive", {0, -10.01f, 30}, true},
                          Case{"vertical speed exactly -10, fast", {0, -10, 30}, false},
                          Case{"speed exactly 10", {0, -10, 0}, false},
                          Case{"fast but level", {0, -9.9f, 30}, false},
                          Case{"slow", {0, -5, 0}, false}})
    {
        SCOPED_TRACE(k.name);
        // The surface 2 m under the feet.
        Fixture f([](HeroScene&) { Box("Roof", {0, kHeight - 2.5f, 0}, {10, 1, 10}); });
        f.c().superHeroLandingMask = LayerMask::GetMask({"Default"});
        int landings = 0;
        struct Counter : Component
        {
            int* n = nullptr;
            void Landed() { ++*n; }
        };
        Counter& counter = f.c().gameObject().AddComponent<Counter>();
        counter.n = &landings;
        EventManager::OnSuperHeroLanding.Add(&counter, &Counter::Landed);
        // The velocity is forced just before the controller moves, because flight sets the
        // velocity itself and a value written between frames could be overwritten before the
        // check.
        f.hero.driver->beforeMove = [&] { f.hero.body->SetVelocity(k.velocity); };
        float height = 0;
        // Sampled right after the controller's own move, to catch the height it sets before
        // anything later in the frame can change it.
        f.hero.driver->afterMove = [&] { height = f.c().transform().Position().y; };
        f.w.RunFrames(1);
        f.hero.driver->beforeMove = {};
        // The event is reached through EventManager and outlives this row's world, so the counter
        // has to be taken off before it is destroyed with the fixture.
        EventManager::OnSuperHeroLanding.Remove(&counter, &Counter::Landed);
        EXPECT_EQ(landings, k.lands ? 1 : 0);
        EXPECT_EQ(f.Entering(State::SuperHeroLanding), k.lands);
        if (k.lands)
        {
            EXPECT_NEAR(height, kHeight - 2, 1e-3f) << "put on the roof";
            EXPECT_EQ(f.hero.Velocity(), Vector3(0));
        }
    }
}

TEST(Flight, TheLandingShockwaveHitsOwnDamageablesWithinFifteenMetres)
{
    Ref<DamageRecorder> near, far, onParent, own;
    Fixture f([&](HeroScene&) {
        Box("Roof", {0, kHeight - 2.5f, 0}, {10, 1, 10});
        auto fighter = [](const char* name, Vector3 at) -> GameObject& {
            auto& go = GameObject::Create(name);
            go.transform().SetPosition(at);
            go.AddComponent<BoxCollider>().SetSize({0.6f, 1.8f, 0.6f});
            return go;
        };
        near = fighter("Near", {10, kHeight - 2, 0}).AddComponent<DamageRecorder>();
        // At 16 with a half width of 0.3, the nearest face is 15.7 away, still outside the radius
        // of 15. The other fighter, at 10, is well inside.
        far = fighter("Far", {16, kHeight - 2, 0}).AddComponent<DamageRecorder>();
        // Health on the root, the only collider on a child: skipped.
        auto& root = GameObject::Create("Parented");
        // Only 5 away, so distance cannot be why it is spared. What differs is that the collider
        // and the health sit on different objects.
        root.transform().SetPosition({0, kHeight - 2, 5});
        onParent = root.AddComponent<DamageRecorder>();
        GameObject::Create("Hurt", root.transform()).AddComponent<BoxCollider>();
    });
    // The hero's own health, on his own collider's object.
    own = f.c().gameObject().AddComponent<DamageRecorder>();
    // Tells the controller which health belongs to the hero himself, who stands at the centre of
    // the shockwave.
    f.c().m_OwnHealth = own;
    f.c().superHeroLandingMask = f.c().ImpactMask = LayerMask::GetMask({"Default"});
    f.hero.driver->beforeMove = [&] { f.hero.body->SetVelocity({0, -20, 0}); };
    f.w.RunFrames(1);
    f.hero.driver->beforeMove = {};
    EXPECT_TRUE(near->hits.empty()) << "the shockwave follows the landing by 100 ms";
    f.w.RunFor(0.3);
    // Asserted before hits[0] is read, and exact, so being struck twice by the same shockwave
    // would fail too.
    ASSERT_EQ(near->hits.size(), 1u);
    const HitData& hit = near->hits[0];
    EXPECT_EQ(hit.Damage, 25);
    EXPECT_EQ(hit.DamageAnimation, (std::vector<std::string>{"KnockBack", "KnockBack1"}));
    EXPECT_EQ(hit.Enemy.Get(), f.hero.animator.Get());
    EXPECT_TRUE(far->hits.empty());
    EXPECT_TRUE(onParent->hits.empty());
    EXPECT_TRUE(own->hits.empty());
}

TEST(Flight, NearTheGroundTheHeroOnlyYawsTowardALowerAimAndWaterShowsTheSplash)
{
    for (const bool water : {false, true})
    {
        SCOPED_TRACE(water);
        auto aim = std::make_shared<TransformVar>();
        Ref<ParticleSystem> splash;
        Fixture f([&](HeroScene& h) {
            Box("Sea", {0, kHeight - 3.5f, 0}, {100, 1, 100}, water ? LayerMask::NameToLayer("Water") : 0);
            // Ahead to the right, below the hero.
            aim->SetValue(GameObject::Create("Aim").transform());
            aim->Value()->SetPosition({20, kHeight - 10, 20});
            splash = GameObject::Create("Splash").AddComponent<ParticleSystem>();
            h.controller->waterParticle = splash;
        });
        f.c().lookAtPoint = aim;
        f.c().GroundMask = LayerMask::GetMask({"Default", "Water"});
        // The surface is 3 below the hero, its box being centred at kHeight - 3.5 and 1 high, so a
        // ray of 5 reaches it.
        f.c().m_FlyGroundCheckDistance = 5;
        f.w.RunFrames(1);
        EXPECT_TRUE(f.c()._flyRaycastHit);
        EXPECT_EQ(f.c().WaterHit(), water);
        EXPECT_EQ(splash->gameObject().ActiveSelf(), water);
        if (water)
        {
            EXPECT_NEAR(splash->transform().Position().y, kHeight - 3, 1e-3f) << "on the water";
        }
        const Vector3 e = f.c().transform().EulerAngles();
        // The aim is 20 to the right and 20 ahead, which makes a yaw of 45. It also lies 10 lower,
        // yet the pitch has to stay level while the ray finds a surface.
        EXPECT_NEAR(e.y, 45, 0.1f);
        EXPECT_NEAR(e.x, 0, 0.1f) << "no pitch down near the ground";

        // Out of reach of the ray: free to pitch toward the aim.
        f.c().m_FlyGroundCheckDistance = 0;
        f.hero.driver->move = {0, 0, 0.5f};
        f.w.RunFrames(3);
        EXPECT_FALSE(f.c()._flyRaycastHit);
        EXPECT_FALSE(f.c().WaterHit()) << "a zero-length ray never finds water";
        EXPECT_FALSE(splash->gameObject().ActiveSelf());
        // The full direction to the aim is about (20, -10, 20) / 30, with y near -0.33. Passing
        // -0.2 shows a clear downward pitch without requiring the turn to be complete.
        EXPECT_LT(f.c().transform().Forward().y, -0.2f) << "pitched down toward the aim";
    }
}
