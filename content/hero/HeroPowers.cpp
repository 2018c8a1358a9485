/*
 * Fits a built hero with flight and his three powers. AddHeroPowers sets the locomotion
 * component's masks and speeds, hangs the effects and the aim point on him, then adds a child
 * object for each power. The powers take their button names and HUD variables from the shared
 * assets and act through listeners on activation, on their end or on an animation event. Those
 * listeners hold Ref handles and test them at the moment they run. The hero's locomotion
 * component, hit box and follow target are looked up once during the set-up, so they must exist
 * before it.
 */
#include "content/hero/HeroPowers.h"

#include "content/audio/Sounds.h"
#include "content/characters/FlyClips.h"
#include "content/hero/HeroAssets.h"
#include "combat/HitBox.h"
#include "core/TransformVarSet.h"
#include "player/AbilityTimer.h"
#include "player/AnimationEventListener.h"
#include "player/AnimationEventTriggers.h"
#include "player/CharacterAnimation.h"
#include "player/CharacterController.h"
#include "player/FlyAbility.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

#include <string>

namespace content::hero
{
using namespace platform;
using B = HumanBodyBones;

namespace
{
// --- Tunables: flight ---
// The near-ground ray: low flight hugs streets and roofs, and water below is found. [Units: m]
constexpr float kFlyGroundCheck = 6;
constexpr float kFlySpeed = 18;
constexpr float kBoostSpeed = 48;
// The aim point, far ahead of the camera's follow target: the hero flies where the camera looks. [Units: m]
constexpr float kAimDistance = 80;
// A boosting hero rams what he hits.
constexpr float kRamDamage = 15;
constexpr float kRamShake = 2;

// --- Tunables: powers ---
constexpr int kSlamUses = 3;
// The slam's hold: its clip, so the timer shows the slam running. [Units: s]
constexpr float kSlamTime = 1.1f;
constexpr float kSlamShake = 5;
constexpr int kSprintUses = 2;
constexpr float kSprintTime = 8;
// With the speeds set when the hero is built, walking goes from 3 to 6.6, running from 5 to 11,
// flight from 18 to 25.2 and boost from 48 to 67.2.
constexpr float kSprintFactor = 2.2f;
constexpr float kSprintFlyFactor = 1.4f;

// Each effect below ends on a colour with alpha 0, so its particles fade out instead of vanishing
// at once.
const Color kTrailColor{0.55f, 0.8f, 1.0f, 0.8f};
const Color kBoostColor{1.0f, 0.85f, 0.4f, 0.9f};
const Color kSprintColor{0.35f, 0.75f, 1.0f, 0.9f};
const Color kDustColor{0.6f, 0.55f, 0.48f, 0.7f};
const Color kSplashColor{0.8f, 0.9f, 1.0f, 0.85f};

// The common start of every effect. With a parent the emitter is its child and goes where it goes;
// with null it gets none. World space leaves particles where they were born while the hero moves
// on, as trails and dust need; local space carries them along with him, as the aura and the speed
// lines need.
ParticleSystem& Particles(const char* name, Transform* parent, bool world)
{
    GameObject& go = parent ? GameObject::Create(name, *parent) : GameObject::Create(name);
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.simulationSpace = world ? ParticleSystem::SimulationSpace::World : ParticleSystem::SimulationSpace::Local;
    ps.maxParticles = 400;
    return ps;
}

/// A streak that the body leaves behind: motionless particles shrinking where they were left.
ParticleSystem& Streak(const char* name, Transform& bone, Color color, float size)
{
    // World space and zero start speed make the streak together: in local space the particles
    // would stay with the foot and leave no line. At 140 a second, each living 0.35 s, about 49
    // are alive at a time.
    ParticleSystem& ps = Particles(name, &bone, true);
    ps.shape = ParticleSystem::Shape::Sphere;
    ps.shapeRadius = 0.05f;
    ps.startSpeed = 0;
    ps.startLifetime = 0.35f;
    ps.startSize = size;
    ps.endSize = 0.1f;
    ps.startColor = color;
    ps.endColor = {1, 1, 1, 0};
    ps.rateOverTime = 140;
    ps.additive = true;
    return ps;
}

void AddTrails(game::CharacterController& controller, Animator& animator)
{
    // A skeleton without one of the foot bones simply gets no trail on that side.
    for (B foot : {B::LeftFoot, B::RightFoot})
        if (Transform* bone = animator.GetBoneTransform(foot))
        {
            ParticleSystem& trail = Streak("FlyTrail", *bone, kTrailColor, 0.22f);
            // Off from the start, so a standing hero draws no streaks; the controller's Trails
            // list is what gives it hold of them.
            trail.gameObject().SetActive(false);
            controller.Trails.emplace_back(trail.gameObject());
        }
}

ParticleSystem& GroundImpactDust(Transform& hero)
{
    // Rotated so +Z points up: the cone throws the dust out in a flat ring.
    ParticleSystem& ps = Particles("GroundImpactDust", &hero, true);
    // Turning by -90 degrees about X takes the emitter's forward (0, 0, 1) to up (0, 1, 0). It is
    // set as a world rotation, so the hero's own facing at this moment does not enter into it.
    ps.transform().SetRotation(math::Euler(-90, 0, 0));
    ps.playOnAwake = false;
    ps.looping = false;
    ps.duration = 0.2f;
    ps.rateOverTime = 0;
    // With no steady rate and no looping, this burst is the whole effect: 90 particles at once for
    // each Play, and none before the first.
    ps.bursts = {{.time = 0, .count = 90}};
    ps.shape = ParticleSystem::Shape::Cone;
    ps.shapeAngle = 82;
    ps.shapeRadius = 0.6f;
    ps.startSpeed = {9, 16};
    ps.drag = 2.5f;
    ps.startLifetime = {0.8f, 1.5f};
    ps.startSize = {0.8f, 1.6f};
    ps.endSize = 3;
    ps.startColor = kDustColor;
    ps.endColor = {1, 1, 1, 0};
    return ps;
}

ParticleSystem& WaterSplash(Transform& hero)
{
    // A spray thrown up and back where the hero skims the water.
    ParticleSystem& ps = Particles("WaterSplash", &hero, true);
    ps.transform().SetRotation(math::Euler(-90, 0, 0));
    ps.shape = ParticleSystem::Shape::Cone;
    ps.shapeAngle = 35;
    ps.shapeRadius = 1.0f;
    // A steady flow, unlike the dust. At 220 a second and at most 1 s of life, about 220 are alive
    // at the peak, which stays under the cap of 400 set in Particles.
    ps.rateOverTime = 220;
    ps.startSpeed = {4, 10};
    ps.gravityModifier = 1.2f;
    ps.startLifetime = {0.5f, 1.0f};
    ps.startSize = {0.35f, 0.8f};
    ps.endSize = 1.6f;
    ps.startColor = kSplashColor;
    ps.endColor = {1, 1, 1, 0};
    return ps;
}

/// Soft motes drifting round the body in plain flight.
ParticleSystem& FlyAura(Transform& hero)
{
    ParticleSystem& ps = Particles("FlyAura", &hero, false);
    ps.transform().SetLocalPosition({0, 0.2f, 0});
    ps.shape = ParticleSystem::Shape::Sphere;
    ps.shapeRadius = 0.9f;
    ps.rateOverTime = 25;
    ps.startSpeed = {0.1f, 0.4f};
    ps.startLifetime = {0.8f, 1.4f};
    ps.startSize = {0.08f, 0.16f};
    ps.startColor = kTrailColor;
    ps.endColor = {1, 1, 1, 0};
    ps.additive = true;
    return ps;
}

/// Speed lines streaming back past the body while boosting.
ParticleSystem& BoostStreaks(Transform& hero)
{
    ParticleSystem& ps = Particles("BoostStreaks", &hero, false);
    ps.transform().SetLocalPosition({0, 0, 3});
    // The emitter sits 3 ahead of the hero and is turned to face back at him. A line covers 25 ×
    // 0.25 = 6.25 to 40 × 0.25 = 10 in its life, so it ends between 3.25 and 7 behind him; a
    // shorter life or lower speed could make it die before it passes.
    ps.transform().SetLocalRotation(math::Euler(0, 180, 0));
    ps.shape = ParticleSystem::Shape::Cone;
    ps.shapeRadius = 1.6f;
    ps.shapeAngle = 4;
    ps.rateOverTime = 120;
    ps.startSpeed = {25, 40};
    ps.startLifetime = 0.25f;
    ps.startSize = {0.06f, 0.12f};
    ps.startColor = kBoostColor;
    ps.endColor = {1, 1, 1, 0};
    ps.additive = true;
    return ps;
}

/// A ring of shock that races out over the ground from the slam.
ParticleSystem& SlamRing(Transform& parent)
{
    ParticleSystem& ps = Particles("SlamRing", &parent, true);
    ps.transform().SetLocalPosition({0, 0.15f, 0});
    ps.transform().SetRotation(math::Euler(-90, 0, 0));
    ps.playOnAwake = false;
    ps.looping = false;
    ps.duration = 0.1f;
    ps.rateOverTime = 0;
    ps.bursts = {{.time = 0, .count = 140}};
    ps.shape = ParticleSystem::Shape::Cone;
    // Almost a right angle from the upward axis, so the particles run along the ground rather than
    // rise from it.
    ps.shapeAngle = 89;
    ps.shapeRadius = 0.3f;
    ps.startSpeed = 22;
    // Without drag the ring would spread 22 × 0.7 = 15.4 in its life; the drag keeps it short of
    // that.
    ps.drag = 1.8f;
    ps.startLifetime = 0.7f;
    ps.startSize = 0.7f;
    ps.endSize = 2.2f;
    ps.startColor = kBoostColor;
    ps.endColor = {1, 0.4f, 0.1f, 0};
    ps.additive = true;
    return ps;
}

// Makes a power on a child object of its own, which keeps apart two powers that use the same
// component, as the slam and the sprint do. T needs the members InputName and m_AbilityButton. The
// input name is found by searching PowerButtons(); a power left out of that table keeps the
// component's default name, without any error.
template <class T>
T& AddPower(Transform& hero, const char* name, Power power)
{
    GameObject& go = GameObject::Create(name, hero);
    T& ability = go.AddComponent<T>();
    for (const PowerButton& b : PowerButtons())
        if (b.power == power) ability.InputName = b.input;
    ability.m_AbilityButton = AbilityButtonVariable(power);
    return ability;
}

void AddFlyAbility(Transform& hero, ParticleSystem& aura, ParticleSystem& streaks)
{
    auto& fly = AddPower<game::FlyAbility>(hero, "FlyAbility", Power::Fly);
    // Flight is the hero's own nature: no use count, no ad.
    fly.unlimited = true;
    fly.boostHitData.Damage = kRamDamage;
    fly.boostHitData.CameraShakeImpact = kRamShake;
    fly.boostHitData.DamageAnimation = {std::string(game::CharacterAnimation::State::KnockBack)};
    // The hit box comes from the combat set-up, so AddHeroCombat has to run before the powers are
    // added.
    fly.hitBox = hero.gameObject().GetComponentInChildren<game::HitBox>(true);
    fly.flyEffects = {aura.transform()};
    fly.flyBoostEffects = {streaks.transform()};
    // The ability has its handles by now. Left on, the aura and the speed lines would run while
    // the hero stands in the street.
    aura.gameObject().SetActive(false);
    streaks.gameObject().SetActive(false);

    auto& skim = GameObject::Create("WaterSkimAudio", fly.transform()).AddComponent<AudioSource>();
    skim.clip = sounds::Get("water_skim_loop");
    skim.loop = true;
    // Zero blend plays the loop flat, with no direction or fading by distance.
    skim.spatialBlend = 0;
    skim.gameObject().SetActive(false);
    fly.groundWaterAudio = skim;
}

// The slam works in two steps. Activation only fades into the slam state; ring, sound, shake and
// knock-back wait for the impact event in the animation, so they fall together with the fists and
// not with the button press. If the clip lost that event, the use would be spent on a slam that
// hits nothing.
void AddSlam(Transform& hero, game::CharacterController& controller, Animator& animator)
{
    auto& slam = AddPower<game::AbilityTimer>(hero, "GroundSlam", Power::Slam);
    slam.MaxQuantity = kSlamUses;
    slam.m_AbilityTime = kSlamTime;
    ParticleSystem& ring = SlamRing(slam.transform());
    auto& boom = GameObject::Create("SlamAudio", slam.transform()).AddComponent<AudioSource>();
    boom.clip = sounds::Get("landing_boom");
    boom.playOnAwake = false;

    Ref<Animator> body = animator;
    slam.OnActivated.AddListener(&slam, [body] {
        // The fade takes 0.1 s whatever the length of the clip he was playing.
        if (Animator* a = body.Get()) a->CrossFadeInFixedTime(kGroundSlam, 0.1f);
    });
    // The fists hit the ground: the shockwave knocks back everyone near.
    auto& triggers = slam.gameObject().AddComponent<game::AnimationEventTriggers>();
    // This refers to an entry inside the list, so finish filling it before adding another, which
    // may move it.
    game::AnimationEvents& impact = triggers.AnimationCallBacks.emplace_back();
    impact.EventCallBack = characters::kSlamImpactEvent;
    Ref<game::CharacterController> hit = controller;
    Ref<ParticleSystem> burst = ring;
    Ref<AudioSource> sound = boom;
    Ref<game::AnimationEventTriggers> shaker = triggers;
    impact.OnEventCallBack.AddListener(&triggers, [hit, burst, sound, shaker] {
        if (ParticleSystem* r = burst.Get()) r->Play();
        if (AudioSource* s = sound.Get()) s->Play();
        if (game::AnimationEventTriggers* t = shaker.Get()) t->CameraShake(kSlamShake);
        if (game::CharacterController* c = hit.Get()) c->GroundImpactDestruction();
    });
}

// Raises the controller's speeds while the timer runs, then puts back the ones it found. Anything
// that changes those speeds during the burst is overwritten at its end.
void AddSprint(Transform& hero, game::CharacterController& controller, Animator& animator)
{
    auto& sprint = AddPower<game::AbilityTimer>(hero, "SprintBurst", Power::Sprint);
    sprint.MaxQuantity = kSprintUses;
    sprint.m_AbilityTime = kSprintTime;
    // Lightning at the heels while it lasts.
    std::vector<Ref<GameObject>> sparks;
    for (B foot : {B::LeftFoot, B::RightFoot})
        if (Transform* bone = animator.GetBoneTransform(foot))
        {
            ParticleSystem& s = Streak("SprintSparks", *bone, kSprintColor, 0.35f);
            // Denser than the plain streak, and moving, so the sparks jump off the heel instead of
            // lying where they were left.
            s.rateOverTime = 220;
            s.startSpeed = {0.5f, 2};
            s.gameObject().SetActive(false);
            sparks.emplace_back(s.gameObject());
        }
    Ref<game::CharacterController> body = controller;
    // The speeds in force when the burst starts come back when it ends.
    struct Speeds
    {
        float walk = 0, runMin = 0, runMax = 0, fly = 0, boost = 0;
    };
    // Shared, because the start listener writes it and the end listener reads it. A plain Speeds
    // captured by value would give each listener its own copy, and the end would find only zeros.
    auto saved = std::make_shared<Speeds>();
    sprint.OnActivated.AddListener(&sprint, [body, sparks, saved] {
        game::CharacterController* c = body.Get();
        if (!c) return;
        *saved = {c->m_WalkMovementSpeed, c->m_RunMovementSpeed.Min(), c->m_RunMovementSpeed.Max(), c->m_FlyMoveSpeed,
                  c->m_FlyBoostMoveSpeed};
        // The snapshot has to be taken before these lines, as they overwrite the only other record
        // of the old speeds.
        c->m_WalkMovementSpeed *= kSprintFactor;
        c->m_RunMovementSpeed = {saved->runMin * kSprintFactor, saved->runMax * kSprintFactor};
        c->m_FlyMoveSpeed *= kSprintFlyFactor;
        c->m_FlyBoostMoveSpeed *= kSprintFlyFactor;
        for (const Ref<GameObject>& s : sparks)
            if (GameObject* g = s.Get()) g->SetActive(true);
    });
    sprint.OnDeactivated.AddListener(&sprint, [body, sparks, saved] {
        game::CharacterController* c = body.Get();
        // A saved walk speed of 0 means that no burst is running, so an end without a start, or a
        // second end, changes nothing. This relies on heroes walking at a speed above 0; they are
        // built with 3.
        if (!c || saved->walk == 0) return;
        c->m_WalkMovementSpeed = saved->walk;
        c->m_RunMovementSpeed = {saved->runMin, saved->runMax};
        c->m_FlyMoveSpeed = saved->fly;
        c->m_FlyBoostMoveSpeed = saved->boost;
        *saved = {};
        for (const Ref<GameObject>& s : sparks)
            if (GameObject* g = s.Get()) g->SetActive(false);
    });
}
} // namespace

void AddHeroPowers(Animator& animator)
{
    GameObject& heroObject = animator.gameObject();
    Transform& hero = heroObject.transform();
    // Dereferenced without a test: the locomotion component must already be on the animator's own
    // object.
    game::CharacterController& controller = *heroObject.GetComponent<game::CharacterController>();
    heroObject.AddComponent<game::AnimationEventListener>();
    // Off the masks of his own rays.
    heroObject.SetLayer(LayerMask::NameToLayer(game::PhysicsLayers::PlayerName));

    controller.superHeroLandingMask = LayerMask::GetMask({"Default"});
    controller.ImpactMask = LayerMask::GetMask({game::PhysicsLayers::EnemyName});
    controller.flyObstacletMask = LayerMask::GetMask({"Default"});
    controller.m_FlyGroundCheckDistance = kFlyGroundCheck;
    controller.m_FlyMoveSpeed = kFlySpeed;
    controller.m_FlyBoostMoveSpeed = kBoostSpeed;
    // The controller gets the shared variable, not the point, so it does not matter that the point
    // is made further down.
    controller.lookAtPoint = FlyAimPointVariable();
    controller.groundImpactPart = GroundImpactDust(hero);
    controller.waterParticle = WaterSplash(hero);
    AddTrails(controller, animator);

    // The aim point rides ahead of the camera's follow target, which turns with the look input.
    if (Transform* follow = hero.Find("CameraLookAtPoint"))
    {
        // A hero without the follow target gets no aim point, and nothing is published for him in
        // its variable.
        GameObject& aim = GameObject::Create("FlyAimPoint", *follow);
        // The offset is in the follow target's space, so its pitch counts. At the starting 12
        // degrees down, the point lies 80 × cos 12° = 78.3 ahead and 80 × sin 12° = 16.6 below the
        // target.
        aim.transform().SetLocalPosition({0, 0, kAimDistance});
        auto& publisher = aim.AddComponent<game::TransformVarSet>();
        publisher.Reference = aim.transform();
        publisher.Hook = FlyAimPointVariable();
    }

    // C++ leaves open which of the two arguments is built first, so nothing may depend on the
    // order of these two children.
    AddFlyAbility(hero, FlyAura(hero), BoostStreaks(hero));
    AddSlam(hero, controller, animator);
    AddSprint(hero, controller, animator);
}
} // namespace content::hero
