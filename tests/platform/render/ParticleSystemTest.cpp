/*
 * Drives particle systems through a test world in fixed 0.02 s frames and reads back their
 * particles, counts and states. Make loads a fresh scene with one quiet system, and the test's own
 * settings are applied while that scene is being built. Tests then emit, run frames and compare
 * with numbers worked out by hand, or with Reference, a plain loop that steps every particle and
 * must agree bit for bit. The last tests look at order within a frame: how idle systems wake, and
 * what happens when a stop action switches objects off and on in the middle of the pass.
 */
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace platform;

namespace
{
// A system that only does what a test asks of it: no shape spread, no emission over time.
class Particles : public ::testing::Test
{
protected:
    // configure runs after the defaults, so its values win. The returned reference relies on
    // LoadScene having run the builder before it returns. Tests that call Make in a loop take the
    // new reference each time, since the scene is loaded anew.
    ParticleSystem& Make(const std::function<void(ParticleSystem&)>& configure = {})
    {
        world.LoadScene("particles",
                        [&]
                        {
                            GameObject& g = GameObject::Create("fx");
                            auto& ps = g.AddComponent<ParticleSystem>();
                            ps.rateOverTime = 0;
                            ps.shape = ParticleSystem::Shape::Point;
                            ps.startSpeed = 0;
                            // Long enough that no particle expires during a test unless the test
                            // shortens it.
                            ps.startLifetime = 100;
                            if (configure) configure(ps);
                            system = &ps;
                        });
        return *system;
    }
    test::World world; // 0.02 s frames
    ParticleSystem* system = nullptr;
};
} // namespace

TEST_F(Particles, BurstsFireOncePerLoopAndRateEmitsOverTime)
{
    auto& ps = Make(
        [](ParticleSystem& p)
        {
            p.duration = 0.5f;
            p.bursts = {{0.0f, 5}, {0.2f, 3, 2, 0.1f}}; // 5 at 0; 3 at 0.2 and 3 at 0.3
        });
    world.RunFrames(1);
    EXPECT_EQ(ps.ParticleCount(), 5);
    // 24 frames in all, just short of the 0.5 s loop: 5 + 3 + 3 = 11 particles.
    world.RunFrames(23); // 0.48 s
    EXPECT_EQ(ps.ParticleCount(), 11) << "one loop";
    // 49 frames stop just short of a third loop, whose burst at 0 would add 5 more.
    world.RunFrames(25); // 0.98 s
    EXPECT_EQ(ps.ParticleCount(), 22) << "the loop restarted and fired every burst again";

    // Clear removes the particles but leaves the system playing, so the new rate takes effect
    // without another Play.
    ps.Clear();
    ps.bursts.clear();
    ps.rateOverTime = 50;
    world.RunFrames(50);
    EXPECT_NEAR(ps.ParticleCount(), 50, 1);
}

TEST_F(Particles, ParticlesDieAfterTheirLifetimeAndStopEndsEmission)
{
    auto& ps = Make(
        [](ParticleSystem& p)
        {
            p.rateOverTime = 100;
            p.startLifetime = 0.5f;
        });
    world.RunFor(1.0);
    const int steady = ps.ParticleCount();
    EXPECT_NEAR(steady, 50, 3) << "a lifetime of 0.5 s at 100 per second";

    // A plain Stop ends only emission. The system is no longer playing but stays alive while its
    // particles age, and their number falls at once because expired ones are not replaced.
    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsAlive());
    world.RunFrames(1);
    EXPECT_LT(ps.ParticleCount(), steady);
    // By now even the youngest particle has passed its 0.5 s lifetime.
    world.RunFor(0.5);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());

    ps.Play();
    world.RunFor(0.2);
    EXPECT_GT(ps.ParticleCount(), 0);
    // With this behaviour the particles go inside the call itself; no frame is needed.
    ps.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST_F(Particles, AOneShotSystemRunsItsStopActionAfterTheLastParticle)
{
    auto& ps = Make(
        [](ParticleSystem& p)
        {
            p.looping = false;
            p.duration = 0.3f;
            p.bursts = {{0.0f, 4}};
            p.startLifetime = 0.5f;
            p.stopAction = ParticleSystem::StopAction::Destroy;
        });
    // The stop action destroys the system, so ps must not be used after that. The Ref can still be
    // tested, and turns false once its object is gone.
    Ref<GameObject> owner(ps.gameObject());
    // 0.4 s lies after the 0.3 s duration but before the burst's particles end at 0.5 s. The next
    // 0.3 s goes past that end.
    world.RunFor(0.4);
    EXPECT_TRUE(ps.IsPlaying()) << "still playing while the burst's particles live";
    EXPECT_FALSE(ps.IsEmitting());
    world.RunFor(0.3);
    EXPECT_FALSE(owner) << "destroyed once every particle died";
}

TEST_F(Particles, LocalParticlesMoveWithTheSystemWorldParticlesStay)
{
    auto& ps = Make();
    ps.transform().SetPosition({5, 0, 0});
    ps.Emit(1);
    // Changing the space affects only later particles here: the first keeps its stored position of
    // 0, the second stores (5, 0, 0).
    ps.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps.Emit(1);
    ASSERT_EQ(ps.ParticleCount(), 2);
    EXPECT_EQ(ps.Particles()[0].position, Vector3(0)) << "local: relative to the system";
    EXPECT_EQ(ps.Particles()[1].position, Vector3(5, 0, 0)) << "world: where it was emitted";
}

TEST_F(Particles, GravityDragAndTheParticleCap)
{
    auto& ps = Make(
        [](ParticleSystem& p)
        {
            p.gravityModifier = 1;
            p.maxParticles = 3;
        });
    // Emit stops at the cap: of ten asked for, three are made.
    ps.Emit(10);
    EXPECT_EQ(ps.ParticleCount(), 3);
    world.RunFrames(50); // 1 s
    EXPECT_NEAR(ps.Particles()[0].velocity.y, -9.81f, 0.05f);
    // Velocity is updated before position, so the fall is a little longer than the exact 4.905:
    // 9.81 * 0.0004 * 1275 is about 5.0, within the tolerance.
    EXPECT_NEAR(ps.Particles()[0].position.y, -0.5f * 9.81f, 0.2f);

    ps.Clear();
    ps.gravityModifier = 0;
    ps.drag = 1;
    ParticleSystem::EmitParams params;
    params.velocity = Vector3(10, 0, 0);
    // Giving a 3D rotation is what marks the particle as oriented.
    params.rotation3D = Vector3(90, 0, 0);
    ps.Emit(params, 1);
    EXPECT_TRUE(ps.Particles()[0].oriented);
    world.RunFor(0.5);
    // Each of the 25 frames keeps 1 - 1 * 0.02 = 0.98 of the speed, which leaves about 6.0 of 10.
    EXPECT_LT(ps.Particles()[0].velocity.x, 10 * 0.65f) << "drag slows it down";
}

TEST_F(Particles, FollowsGameTimeUnlessToldOtherwise)
{
    auto& ps = Make([](ParticleSystem& p) { p.rateOverTime = 100; });
    Time::SetTimeScale(0);
    world.RunFor(0.5);
    EXPECT_EQ(ps.ParticleCount(), 0);
    ps.useUnscaledTime = true;
    world.RunFor(0.5);
    EXPECT_NEAR(ps.ParticleCount(), 50, 2);
    // The time scale is static, not part of this system, so it is put back. The checks above are
    // EXPECTs, so a failed one still reaches this line.
    Time::SetTimeScale(1);
}

TEST_F(Particles, DeactivationClearsAndReactivationPlaysAgainWithChildren)
{
    ParticleSystem* child = nullptr;
    auto& ps = Make(
        [&](ParticleSystem& p)
        {
            p.rateOverTime = 50;
            GameObject& c = GameObject::Create("child", p.transform());
            // The child is set up inside the scene builder, so playOnAwake is already false when
            // it would first start.
            child = &c.AddComponent<ParticleSystem>();
            child->playOnAwake = false;
            child->rateOverTime = 50;
            child->startLifetime = 100;
        });
    world.RunFor(0.2);
    EXPECT_GT(ps.ParticleCount(), 0);
    EXPECT_EQ(child->ParticleCount(), 0) << "not set to play on awake";
    ps.gameObject().SetActive(false);
    EXPECT_EQ(ps.ParticleCount(), 0);
    ps.gameObject().SetActive(true);
    EXPECT_TRUE(ps.IsPlaying());
    // Reactivation started only the parent, as the child does not play on awake. Stopping and
    // playing again reaches the child, because Play includes children by default.
    ps.Stop();
    ps.Play(); // with children
    world.RunFor(0.2);
    EXPECT_GT(child->ParticleCount(), 0);
    EXPECT_TRUE(ps.IsAlive());
    ps.Stop();
    // false limits the call to this system. The child's particles stay, and IsAlive counts them
    // unless it is given false as well.
    ps.Clear(false);
    EXPECT_TRUE(ps.IsAlive()) << "the child still has particles";
    EXPECT_FALSE(ps.IsAlive(false));
}

namespace
{
// What a step did to every particle before idle systems, resting particles and quiet spans were
// skipped: age, expire, then integrate each one.
struct Reference
{
    struct Mark
    {
        Vector3 position, velocity;
        float lifetime, age = 0;
    };
    std::vector<Mark> marks;

    // The order matters for exact equality: age first, then expiry, then velocity, then position
    // with the new velocity. An expired mark is not moved.
    void Step(float dt, float gravityModifier, float drag)
    {
        const Vector3 gravity(0, -9.81f * gravityModifier, 0);
        // The clamp keeps strong drag from reversing the motion: a drag of 60 over 0.02 s gives 1
        // - 1.2 = -0.2, which becomes 0.
        const float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
        // The survivors keep their emission order, which the comparison index by index relies on.
        std::erase_if(marks,
                      [&](Mark& m)
                      {
                          m.age += dt;
                          // An age equal to the lifetime already expires.
                          if (m.age >= m.lifetime) return true;
                          m.velocity = (m.velocity + gravity * dt) * keep;
                          m.position += m.velocity * dt;
                          return false;
                      });
    }
};

// Compares bytes because == treats 0.0 and -0.0 as equal, and a step skipped by mistake may differ
// in nothing but that sign.
bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(const Vector3& a, const Vector3& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

TEST_F(Particles, AgesPositionsAndExpiriesMatchAStepOfEveryParticleBitForBit)
{
    // 0.02 s frames: the sum of 50 of them in floats, reached exactly by an age.
    float fifty = 0;
    // Added up as an age is, one float step at a time, since the sum need not be exactly 1.
    for (int i = 0; i < 50; ++i)
        fifty += 0.02f;
    struct Case
    {
        const char* what;
        std::vector<float> lifetimes; // one mark emitted every fifth frame, in turn
        Vector3 velocity;
        float drag = 0;
        // At frame 60: gravityModifier becomes this; at 90 the time scale halves.
        float gravityFrom60 = 0;
    };
    // The edge cases: nextafter gives the float just below an age that is hit exactly; 0.001 dies
    // in its first step; a drag of 60 leaves no speed. A modifier of -0.0 makes gravity +0.0, and
    // -0.0 + 0.0 is +0.0, so the fall speed changes its sign bit without any motion.
    const Case cases[] = {
        {"resting marks", {1.3f, 0.7f}, Vector3(0)},
        {"a lifetime an age reaches exactly", {fifty, std::nextafter(fifty, 0.0f), 0.5f}, Vector3(0)},
        {"younger marks that die first", {3.0f, 0.3f, 2.0f, 0.05f, 0.001f}, Vector3(0)},
        {"resting marks that gravity wakes", {5.0f}, Vector3(0), 0, 1},
        {"signed zeros whose fall flips sign", {5.0f}, Vector3(-0.0f, -0.0f, -0.0f), 0, -0.0f},
        {"drag that stops them dead", {5.0f, 1.0f}, Vector3(-2, 1, -0.5f), 60},
        {"moving ones", {2.0f}, Vector3(1, 2, 3), 0.5f, 0.3f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto& ps = Make(
            [&](ParticleSystem& p)
            {
                p.simulationSpace = ParticleSystem::SimulationSpace::World;
                p.drag = c.drag;
            });
        Reference ref;
        for (int frame = 0; frame < 150; ++frame)
        {
            // Twenty marks, at frames 0 to 95. With two lifetimes, frame 15 takes entry 3 % 2 = 1.
            // The remaining frames let marks expire without new ones arriving.
            if (frame % 5 == 0 && frame < 100)
            {
                const float life = c.lifetimes[static_cast<size_t>(frame / 5) % c.lifetimes.size()];
                ParticleSystem::EmitParams e;
                // Adding +0.0 to -0.0 gives +0.0, so even a resting mark shows whether its first
                // step was applied.
                e.position = Vector3(-0.0f, static_cast<float>(frame) * 0.1f, 0);
                e.velocity = c.velocity;
                e.startLifetime = life;
                ps.Emit(e, 1);
                ref.marks.push_back({*e.position, c.velocity, life});
            }
            if (frame == 60) ps.gravityModifier = c.gravityFrom60;
            if (frame == 90) Time::SetTimeScale(0.5f);
            world.RunFrames(1);
            // Runs after the frame so that DeltaTime is the step the system has just used: 0.02 s,
            // then 0.01 s from frame 90.
            ref.Step(Time::DeltaTime(), ps.gravityModifier, ps.drag);
            // Must stop the test on a mismatch, as the loop below indexes both lists by the same
            // number.
            ASSERT_EQ(ps.ParticleCount(), static_cast<int>(ref.marks.size())) << "frame " << frame;
            for (size_t i = 0; i < ref.marks.size(); ++i)
            {
                ASSERT_TRUE(SameBits(ps.Particles()[i].age, ref.marks[i].age)) << "frame " << frame << " mark " << i;
                ASSERT_TRUE(SameBits(ps.Particles()[i].position, ref.marks[i].position)) << "frame " << frame;
                ASSERT_TRUE(SameBits(ps.Particles()[i].velocity, ref.marks[i].velocity)) << "frame " << frame;
            }
        }
        Time::SetTimeScale(1);
    }
}

TEST_F(Particles, AnIdleSystemWakesWhenItEmitsPlaysOrComesBackWithParticles)
{
    enum class Wake
    {
        Emit,
        Play,
        ActivateAfterEmittingWhileOff
    };
    const Wake wakes[] = {Wake::Emit, Wake::Play, Wake::ActivateAfterEmittingWhileOff};
    for (Wake wake : wakes)
    {
        SCOPED_TRACE(static_cast<int>(wake));
        // Shorter than five frames: a particle is 0.08 s old after four and expires in the fifth,
        // well within the ten frames run below.
        auto& ps = Make([](ParticleSystem& p) { p.startLifetime = 0.09f; });
        ps.Emit(1);
        ps.Stop();
        world.RunFrames(10);
        ASSERT_FALSE(ps.IsAlive()) << "idle";

        if (wake == Wake::Emit) ps.Emit(1);
        if (wake == Wake::Play)
        {
            ps.rateOverTime = 50; // one particle a frame
            ps.Play();
        }
        if (wake == Wake::ActivateAfterEmittingWhileOff)
        {
            ps.gameObject().SetActive(false);
            // Reactivation then starts no playback, so only the particle emitted while off can
            // wake the system.
            ps.playOnAwake = false;
            ps.Emit(1);
            ps.gameObject().SetActive(true);
        }
        world.RunFrames(3);
        float age = 0;
        // Summed like a real age so that the exact comparison holds: three steps for an emitted
        // particle, two for Play, whose first particle appears after the first frame's aging.
        for (int i = wake == Wake::Play ? 1 : 0; i < 3; ++i) // emission comes after the frame's aging
            age += 0.02f;
        ASSERT_GT(ps.ParticleCount(), 0);
        EXPECT_EQ(ps.Particles()[0].age, age) << "aged every frame since it woke";
        world.RunFrames(3);
        // Six frames are 0.12 s, past the 0.09 s lifetime, so only the system that goes on
        // emitting has particles.
        EXPECT_EQ(ps.ParticleCount() > 0, wake == Wake::Play) << "still emitting, or the one died";
        for (size_t i = 0; i < ps.Particles().size(); ++i)
            EXPECT_LT(ps.Particles()[i].age, 0.09f) << "the older ones died";
    }
}

namespace
{
// Switched off with its object, it emits into one system and switches another on.
class OnSwitchOff : public Component
{
public:
    ParticleSystem* emitInto = nullptr;
    GameObject* activate = nullptr;
    // Runs in the middle of the particle pass, when the stop action disables the object. Both
    // pointers must be set before that.
    void OnDisable() override
    {
        emitInto->Emit(1);
        activate->SetActive(true);
    }
};
} // namespace

TEST_F(Particles, AStopActionThatSwitchesSystemsOffAndOnLeavesTheRestOfTheFrameAsItWas)
{
    // In enable order: before, stopping (with child), idle, after, late (off).
    ParticleSystem *stopping = nullptr, *child = nullptr, *idle = nullptr, *after = nullptr, *late = nullptr;
    auto& before = Make(
        [&](ParticleSystem&)
        {
            // Sets the same quiet defaults as Make, but with playOnAwake off, so these systems
            // stay idle until something wakes them.
            auto make = [](const char* name, Transform* parent) -> ParticleSystem&
            {
                GameObject& g = parent ? GameObject::Create(name, *parent) : GameObject::Create(name);
                auto& ps = g.AddComponent<ParticleSystem>();
                ps.rateOverTime = 0;
                ps.shape = ParticleSystem::Shape::Point;
                ps.startSpeed = 0;
                ps.startLifetime = 100;
                ps.playOnAwake = false;
                return ps;
            };
            stopping = &make("stopping", nullptr);
            stopping->playOnAwake = true;
            stopping->stopAction = ParticleSystem::StopAction::Disable;
            child = &make("child", &stopping->transform());
            idle = &make("idle", nullptr);
            after = &make("after", nullptr);
            late = &make("late", nullptr);
            late->playOnAwake = true;
            late->rateOverTime = 1000;
            // Switched off while the scene is built, so it is first enabled by the hook, during
            // the pass.
            late->gameObject().SetActive(false);
            auto& hook = stopping->gameObject().AddComponent<OnSwitchOff>();
            hook.emitInto = idle;
            hook.activate = &late->gameObject();
        });
    // The child's particle would live 100 s, yet it does not hold back the parent's stop action.
    for (ParticleSystem* ps : {&before, child, after})
        ps->Emit(1);
    ParticleSystem::EmitParams brief;
    brief.startLifetime = 0.01f;
    // 0.01 s is less than one frame, so the particle expires in the first step.
    stopping->Emit(brief, 1);
    stopping->Stop(false); // its stop action runs once that particle is gone: in the next frame's pass

    world.RunFrames(1);
    EXPECT_FALSE(stopping->gameObject().ActiveSelf());
    EXPECT_EQ(child->ParticleCount(), 0) << "switched off with it";
    ASSERT_EQ(before.ParticleCount() + after->ParticleCount(), 2);
    EXPECT_EQ(before.Particles()[0].age, 0.02f) << "stepped once";
    EXPECT_EQ(after->Particles()[0].age, 0.02f) << "stepped once";
    ASSERT_EQ(idle->ParticleCount(), 1);
    EXPECT_EQ(idle->Particles()[0].age, 0.02f) << "woken by the switch-off, later in the pass: stepped in it";
    EXPECT_TRUE(late->IsPlaying());
    // At 1000 per second, one step would emit about 20 particles, so a count of 0 proves that none
    // was taken.
    EXPECT_EQ(late->ParticleCount(), 0) << "switched on during the pass: first stepped in the next";

    world.RunFrames(1);
    EXPECT_EQ(idle->Particles()[0].age, 0.02f + 0.02f);
    EXPECT_GT(late->ParticleCount(), 0);
}
