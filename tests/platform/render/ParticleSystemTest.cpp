#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "support/World.h"

#include <gtest/gtest.h>

using namespace platform;

namespace
{
// A system that only does what a test asks of it: no shape spread, no emission over time.
class Particles : public ::testing::Test
{
protected:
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
    world.RunFrames(23); // 0.48 s
    EXPECT_EQ(ps.ParticleCount(), 11) << "one loop";
    world.RunFrames(25); // 0.98 s
    EXPECT_EQ(ps.ParticleCount(), 22) << "the loop restarted and fired every burst again";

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

    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsAlive());
    world.RunFrames(1);
    EXPECT_LT(ps.ParticleCount(), steady);
    world.RunFor(0.5);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());

    ps.Play();
    world.RunFor(0.2);
    EXPECT_GT(ps.ParticleCount(), 0);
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
    Ref<GameObject> owner(ps.gameObject());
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
    ps.Emit(10);
    EXPECT_EQ(ps.ParticleCount(), 3);
    world.RunFrames(50); // 1 s
    EXPECT_NEAR(ps.Particles()[0].velocity.y, -9.81f, 0.05f);
    EXPECT_NEAR(ps.Particles()[0].position.y, -0.5f * 9.81f, 0.2f);

    ps.Clear();
    ps.gravityModifier = 0;
    ps.drag = 1;
    ParticleSystem::EmitParams params;
    params.velocity = Vector3(10, 0, 0);
    params.rotation3D = Vector3(90, 0, 0);
    ps.Emit(params, 1);
    EXPECT_TRUE(ps.Particles()[0].oriented);
    world.RunFor(0.5);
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
    ps.Stop();
    ps.Play(); // with children
    world.RunFor(0.2);
    EXPECT_GT(child->ParticleCount(), 0);
    EXPECT_TRUE(ps.IsAlive());
    ps.Stop();
    ps.Clear(false);
    EXPECT_TRUE(ps.IsAlive()) << "the child still has particles";
    EXPECT_FALSE(ps.IsAlive(false));
}
