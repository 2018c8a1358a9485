// Footsteps: the foot's set-up, one step's sound, dust and track, the dead time, what is ignored,
// and where marks on moving ground go.
#include "support/World.h"

#include "core/AudioClipsList.h"
#include "effects/StepTrigger.h"
#include "effects/StepsManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using namespace platform;

// Builds a template whose systems emit nothing by themselves, so a particle count shows just what
// steps emitted. Zero speed keeps marks where they were placed, and a lifetime of 5 outlasts the
// short runs in these tests.
std::shared_ptr<Template<ParticleSystem>> Effect(const char* name)
{
    // The lambda keeps the pointer, not a copy of the text, so `name` must outlive the template.
    // The callers pass string literals.
    return std::make_shared<Template<ParticleSystem>>(name, [name]() -> ParticleSystem& {
        auto& ps = GameObject::Create(name).AddComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.rateOverTime = 0;
        ps.startLifetime = 5;
        ps.startSpeed = 0;
        ps.simulationSpace = ParticleSystem::SimulationSpace::World;
        return ps;
    });
}

// Tests fill this with designated initialisers, which must follow the order of the fields here.
// The defaults describe a world where a step leaves both dust and a track.
struct Options
{
    bool dust = true;
    bool tracks = true;
    bool active = true;
    bool instantiateTracks = false;
    bool groundIsStatic = false;
    /// The ground moves (it has a kinematic body).
    bool movingGround = false;
    /// Ground box: centre and rotation; its top face is 0.5 m above its centre before turning.
    Vector3 groundCentre{0, -0.5f, 0};
    Vector3 groundEuler{0};
};

// A hero with one foot above a box of ground, plus a trigger zone. The parts are held as Refs, so
// a test can ask whether one still exists.
struct StepsWorld : test::World
{
    Ref<game::StepsManager> manager;
    Ref<game::StepTrigger> foot;
    Ref<BoxCollider> ground;
    Ref<BoxCollider> zone;
    std::shared_ptr<game::AudioClipsList> sounds = std::make_shared<game::AudioClipsList>();

    explicit StepsWorld(const Options& o = {})
    {
        // 4800 mono samples at 48000 per second last 0.1 s, so IsPlaying has to be asked soon
        // after a step.
        sounds->Data = {AudioClip::Create("step_1", std::vector<float>(4800, 0.1f), 1, 48000),
                        AudioClip::Create("step_2", std::vector<float>(4800, 0.2f), 1, 48000)};
        LoadScene("Steps", [&] {
            GameObject& g = GameObject::Create("Ground");
            g.transform().SetPosition(o.groundCentre);
            g.transform().SetRotation(math::Euler(o.groundEuler));
            // With its centre at y = -0.5 and a height of 1, the default ground has its top at y =
            // 0 and reaches from -5 to 5 in x and z.
            g.transform().SetLocalScale({10, 1, 10});
            if (o.movingGround) g.AddComponent<Rigidbody>().SetIsKinematic(true);
            ground = g.AddComponent<BoxCollider>();

            GameObject& z = GameObject::Create("Zone");
            // A cube of 4 around the origin, so a foot at height 0.05 is inside it. Being a
            // trigger, it must not count as ground.
            z.transform().SetLocalScale(Vector3(4));
            auto& zc = z.AddComponent<BoxCollider>();
            zc.SetIsTrigger(true);
            zone = zc;

            GameObject& hero = GameObject::Create("Hero");
            // The foot starts at its parent's place, y = 1. Its radius of 0.1 keeps it clear of
            // the default ground until FootAt lowers it.
            hero.transform().SetPosition({0, 1, 0});
            hero.AddComponent<Rigidbody>().SetIsKinematic(true);
            auto& m = hero.AddComponent<game::StepsManager>();
            // These fields are set inside the callback, before the components wake. Waking already
            // uses them: it makes the track instance and switches the foot off under an inactive
            // manager.
            m.Active = o.active;
            if (o.dust) m.Dust = Effect("Dust");
            if (o.tracks) m.Tracks = Effect("Tracks");
            m.instantiateTracks = o.instantiateTracks;
            m.GroundIsStatic = o.groundIsStatic;
            // Differs from the usual scale of 1, so the tests can tell that it was applied to the
            // dust and track instances.
            m.Scale = {2, 2, 2};
            m.sounds = sounds;
            manager = m;

            // The foot has to be below the hero, because it looks for its manager among its
            // parents and removes itself when there is none.
            GameObject& f = GameObject::Create("LeftFoot", hero.transform());
            // The collider is left solid here; the foot itself must turn it into a trigger.
            f.AddComponent<SphereCollider>().SetRadius(0.1f);
            foot = f.AddComponent<game::StepTrigger>();
        });
    }

    /// Puts the foot at `height` above the world's origin, straight above the ground's centre line.
    void FootAt(float height) { foot->transform().SetPosition({0, height, 0}); }
    // Gives 0 both for a missing instance and for one without particles. Tests that care about the
    // difference look at _TrackInstance itself. Marks in a ground's own system are not counted.
    int Tracks() const { return manager->_TrackInstance ? manager->_TrackInstance->ParticleCount() : 0; }
    int Dust() const { return manager->DustInstance() ? manager->DustInstance()->ParticleCount() : 0; }
    // Needs a foot that has its audio source. Under an inactive manager StepAudio stays empty, and
    // this must not be called.
    AudioSource& Audio() const { return *foot->StepAudio; }
};

TEST(StepTrigger, CreationPreparesTheFootAndTheManagersTrackInstance)
{
    StepsWorld w;
    ASSERT_TRUE(w.foot->m_StepsManager);
    EXPECT_EQ(w.foot->m_StepsManager.Get(), w.manager.Get());
    EXPECT_TRUE(w.foot->m_Trigger->IsTrigger());
    ASSERT_TRUE(w.foot->StepAudio) << "an audio source is added when the foot has none";
    EXPECT_EQ(w.Audio().spatialBlend, 1);
    EXPECT_EQ(w.Audio().volume, 0.2f);
    ASSERT_TRUE(w.manager->_TrackInstance);
    EXPECT_EQ(w.manager->_TrackInstance->transform().Parent(), &w.manager->transform());
    EXPECT_EQ(w.manager->_TrackInstance->transform().LocalScale(), Vector3(2));

    // A foot with no manager above it removes itself; one under an inactive manager is switched off.
    Ref<GameObject> orphan = GameObject::Create("Foot");
    orphan->AddComponent<SphereCollider>();
    // Added outside a scene callback, in a running world. The frame that follows gives the removal
    // time to take effect before the Ref is checked.
    orphan->AddComponent<game::StepTrigger>();
    w.RunFrames(1);
    EXPECT_FALSE(orphan);
}

TEST(StepTrigger, FeetUnderAnInactiveManagerAreSwitchedOff)
{
    StepsWorld w({.active = false});
    EXPECT_FALSE(w.foot->gameObject().ActiveSelf());
    EXPECT_FALSE(w.foot->StepAudio);
}

struct StepCase
{
    const char* name;
    bool dust, tracks;
};

class OneStep : public ::testing::TestWithParam<StepCase>
{
};

// A slope, so marks that followed the world's up instead of the ground's normal would show.
TEST_P(OneStep, PlaysASoundAndLeavesDustAndATrackAlignedWithTheGround)
{
    const StepCase& c = GetParam();
    // Tilting the box by 20 degrees lifts its surface below the foot from 0 to about 0.032 (0.5 /
    // cos 20 - 0.5). The foot at 0.05 is still above it, and its sphere still touches it.
    StepsWorld w({.dust = c.dust, .tracks = c.tracks, .groundEuler = {20, 0, 0}});
    w.FootAt(0.05f);
    // The step comes from a real physics contact here, whereas the tests below call OnTriggerEnter
    // by hand. A few frames let the physics report it.
    w.RunFrames(3);
    ASSERT_TRUE(w.foot->waitrack) << "the physics contact reached the foot";

    EXPECT_TRUE(w.Audio().IsPlaying());
    ASSERT_TRUE(w.Audio().clip);
    EXPECT_TRUE(w.Audio().clip == w.sounds->Data[0] || w.Audio().clip == w.sounds->Data[1]);

    const Vector3 normal = w.ground->transform().Up();
    // Marks are placed at the foot's own position, raised by 0.0085 along the world's up, even on
    // a slope. Only their rotation follows the ground.
    const Vector3 placement = w.foot->transform().Position() + Vector3(0, 0.0085f, 0);
    if (c.dust)
    {
        ParticleSystem* dust = w.manager->DustInstance();
        ASSERT_TRUE(dust);
        EXPECT_EQ(dust->ParticleCount(), 30);
        EXPECT_EQ(dust->transform().Parent(), &w.manager->transform());
        EXPECT_EQ(dust->transform().LocalScale(), Vector3(2));
        EXPECT_NEAR(glm::length(dust->transform().Position() - placement), 0, 1e-4f);
        // Turned -90 degrees about its X: its up is the ground's normal.
        EXPECT_NEAR(glm::length(dust->transform().Up() - normal), 0, 1e-4f);
    }
    else
        EXPECT_FALSE(w.manager->DustInstance());
    if (c.tracks)
    {
        ASSERT_EQ(w.Tracks(), 1);
        const ParticleSystem::Particle& mark = w.manager->_TrackInstance->Particles()[0];
        // The sum is zero exactly when the mark's Z is the opposite of the ground's normal.
        EXPECT_NEAR(glm::length(mark.position - placement), 0, 1e-4f);
        // The mark's quad lies on the ground (its Z into it) and points where the foot points.
        EXPECT_NEAR(glm::length(mark.rotation3D * Vector3(0, 0, 1) + normal), 0, 1e-3f);
        // The mark lies in the slope while the foot points level, so the two cannot match fully:
        // cos 20 is about 0.94, hence the limit of 0.9.
        EXPECT_GT(glm::dot(mark.rotation3D * Vector3(0, 1, 0), w.foot->transform().Forward()), 0.9f);
    }
    else
        EXPECT_FALSE(w.manager->_TrackInstance);
}

INSTANTIATE_TEST_SUITE_P(Effects, OneStep,
                         ::testing::Values(StepCase{"DustAndTracks", true, true},
                                           StepCase{"WithoutDust", false, true},
                                           StepCase{"WithoutTracks", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StepTrigger, ContactsWithinTheDeadTimeAreIgnored)
{
    StepsWorld w;
    w.FootAt(0.05f);
    w.foot->OnTriggerEnter(*w.ground);
    EXPECT_EQ(w.Tracks(), 1);
    // The foot really overlaps the ground, so physics may report a contact of its own during this
    // run. It falls within the dead time and must not add a mark either.
    w.RunFor(0.1);
    w.foot->OnTriggerEnter(*w.ground);
    EXPECT_EQ(w.Tracks(), 1) << "0.1 s after a step";
    EXPECT_EQ(w.Dust(), 30);
    // Brings the total to 0.25 s. The dead time thus has to end somewhere between 0.1 s and 0.25 s
    // after the step.
    w.RunFor(0.15);
    EXPECT_FALSE(w.foot->waitrack);
    w.foot->OnTriggerEnter(*w.ground);
    EXPECT_EQ(w.Tracks(), 2) << "0.25 s after the first step";
    EXPECT_EQ(w.Dust(), 60);
}

TEST(StepTrigger, TriggerVolumesAndAnInactiveManagerMakeNoStep)
{
    StepsWorld w;
    w.FootAt(0.05f);
    w.foot->OnTriggerEnter(*w.zone);
    EXPECT_FALSE(w.foot->waitrack) << "a trigger starts no dead time";
    EXPECT_FALSE(w.Audio().IsPlaying());
    EXPECT_EQ(w.Tracks(), 0);
    EXPECT_FALSE(w.manager->DustInstance());

    // Switched off after waking, so the foot stays active and still receives contacts. The
    // manager's state has to be looked at again for each contact.
    w.manager->EnableSteps(false);
    w.foot->OnTriggerEnter(*w.ground);
    EXPECT_FALSE(w.Audio().IsPlaying());
    EXPECT_EQ(w.Tracks(), 0);
    EXPECT_TRUE(w.foot->gameObject().ActiveSelf()) << "switching steps off leaves the feet as they are";
}

struct MissCase
{
    const char* name;
    Vector3 groundCentre;
};

class MissedRay : public ::testing::TestWithParam<MissCase>
{
};

TEST_P(MissedRay, StillPlaysTheSoundButLeavesNoDustAndNoTrack)
{
    StepsWorld w({.groundCentre = GetParam().groundCentre});
    w.FootAt(0.05f);
    // Called by hand, since the foot is too far from these grounds for physics to report a
    // contact. The sound needs just the contact; dust and track also need the ray to hit.
    w.foot->OnTriggerEnter(*w.ground);
    EXPECT_TRUE(w.Audio().IsPlaying());
    EXPECT_EQ(w.Dust(), 0);
    EXPECT_EQ(w.Tracks(), 0);
}

// A centre at y = -1.6 puts the top at -1.1, which is 1.15 below the foot at 0.05. A centre at x =
// 11 makes the ground span 6 to 16, so a ray down from x = 0 passes beside it.
INSTANTIATE_TEST_SUITE_P(Grounds, MissedRay,
                         ::testing::Values(MissCase{"MoreThanOneUnitBelow", {0, -1.6f, 0}},
                                           MissCase{"BesideTheFoot", {11, -0.5f, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first three flags set up the world; ownSystem is the expected result, true when the ground
// gets a track system of its own.
struct GroundCase
{
    const char* name;
    bool instantiateTracks, groundIsStatic, movingGround;
    bool ownSystem;
};

class TrackSystems : public ::testing::TestWithParam<GroundCase>
{
};

TEST_P(TrackSystems, MarksOnMovingGroundGetASystemThatMovesWithIt)
{
    const GroundCase& c = GetParam();
    StepsWorld w({.instantiateTracks = c.instantiateTracks,
                  .groundIsStatic = c.groundIsStatic,
                  .movingGround = c.movingGround});
    w.FootAt(0.05f);
    w.foot->OnTriggerEnter(*w.ground);
    ParticleSystem* own = w.manager->SurfaceTracks(*w.ground);
    ASSERT_EQ(own != nullptr, c.ownSystem);
    // A mark goes into one system or the other, so the shared one stays empty when the ground has
    // its own.
    EXPECT_EQ(w.Tracks(), c.ownSystem ? 0 : 1);
    if (!own) return;
    ASSERT_EQ(own->ParticleCount(), 1);
    // Particle positions in the ground's own system are relative to it, so they are turned into
    // world positions before comparing. The expected height is 0.05 for the foot plus 0.0085.
    const auto world = [&] { return own->transform().TransformPoint(own->Particles()[0].position); };
    EXPECT_NEAR(glm::length(world() - Vector3(0, 0.0585f, 0)), 0, 1e-4f);

    w.ground->transform().SetPosition(w.ground->transform().Position() + Vector3(3, 0, 0));
    w.RunFrames(1);
    EXPECT_NEAR(glm::length(world() - Vector3(3, 0.0585f, 0)), 0, 1e-4f) << "the mark rides along";
    // Further steps on the same ground reuse its system.
    w.RunFor(0.3);
    w.FootAt(0.05f);
    w.foot->transform().SetPosition({3, 0.05f, 0});
    w.foot->OnTriggerEnter(*w.ground);
    EXPECT_EQ(w.manager->SurfaceTracks(*w.ground), own);
    EXPECT_EQ(own->ParticleCount(), 2);
}

// A ground gets its own system only with instantiateTracks on. GroundIsStatic then keeps a ground
// without a body on the shared system, but a ground with a body still gets its own, as the last
// case shows.
INSTANTIATE_TEST_SUITE_P(Grounds, TrackSystems,
                         ::testing::Values(GroundCase{"SharedWhenNotInstantiating", false, false, true, false},
                                           GroundCase{"StaticGroundKeptShared", true, true, false, false},
                                           GroundCase{"StaticGroundNotMarkedStatic", true, false, false, true},
                                           GroundCase{"MovingGround", true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
