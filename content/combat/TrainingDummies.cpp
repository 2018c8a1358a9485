/*
 * Builds two practice opponents from one recipe, one holding its guard and one attacking, and
 * places them beside a path. A look and a shared animation controller go into BuildDummy, which
 * adds body, capsule, combat and health, and has RigFighter connect them. From then on
 * TrainingDummyDriver feeds the combat component on every physics step until the dummy dies.
 */
#include "content/combat/TrainingDummies.h"

#include "combat/Attack.h"
#include "combat/CharacterHealth.h"
#include "combat/EnemyCombatMechanics.h"
#include "content/characters/CharacterBuilder.h"
#include "content/characters/CombatClips.h"
#include "content/characters/GroundClips.h"
#include "content/combat/CombatStates.h"
#include "content/combat/FighterRig.h"
#include "player/CharacterAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"

namespace content::combat
{
using namespace platform;
namespace State = game::CharacterAnimation::State;

namespace
{
// --- Tunables ---
constexpr float kDummyHealth = 60;
/// The striking dummy's swing: enough to make a player guard, not enough to end a quest quickly.
constexpr float kSwingDamage = 9;
constexpr float kCapsuleRadius = 0.35f;
constexpr float kCapsuleHeight = 1.5f;
// The capsule starts 0.3 m above the feet, so its centre is 0.3 + 0.75 = 1.05 m and its top 1.8 m.
constexpr float kCapsuleBottom = 0.3f;
// Where they stand: this far along the way, this far to either side of it. [Units: m]
constexpr float kAlong = 7;
constexpr float kAside = 2.6f;
constexpr const char* kIdle = "Idle";

characters::CharacterLook DummyLook(const char* name, Color paint)
{
    characters::CharacterLook l;
    l.name = name;
    const Color canvas{0.78f, 0.68f, 0.46f};
    l.skin = canvas;
    l.top = l.sleeves = paint;
    l.forearms = canvas;
    l.bottom = l.legs = {0.55f, 0.45f, 0.3f};
    l.shoes = {0.3f, 0.22f, 0.14f};
    l.accent = {0.95f, 0.95f, 0.9f};
    l.hairStyle = characters::HairStyle::None;
    l.emblem = true; // the target on the chest
    l.bulk = 1.15f;
    return l;
}

std::shared_ptr<AnimatorController> DummyController()
{
    // Both dummies use this one controller, so a change to its states affects the two alike.
    static const std::shared_ptr<AnimatorController> controller = [] {
        const characters::CombatClips& clips = characters::CombatMovementClips();
        auto c = std::make_shared<AnimatorController>("TrainingDummy");
        AddCombatParameters(*c);
        auto& base = c->AddLayer("Base Layer");
        // The idle state must be added before the reactions, because AddReactionStates looks it up
        // by name to attach the guard transition.
        base.AddState(kIdle, characters::GroundMovementClips().idle);
        AddAttackState(base, std::string(State::Attack1), clips.dummySwing, LightBlow(kSwingDamage), kIdle);
        AddReactionStates(base, kIdle);
        return c;
    }();
    return controller;
}

game::CharacterHealth& BuildDummy(const characters::CharacterLook& look, bool strikes)
{
    Animator& animator = characters::BuildCharacter(look, DummyController());
    // Root motion advances in step with physics, the same step in which the driver asks for
    // attacks.
    animator.SetUpdateMode(AnimatorUpdateMode::AnimatePhysics);
    animator.SetApplyRootMotion(true);
    GameObject& dummy = animator.gameObject();

    // Kinematic: blows and its own steps move it by root motion alone, and it stays on the
    // ground when death switches its capsule off.
    auto& body = dummy.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    auto& capsule = dummy.AddComponent<CapsuleCollider>();
    capsule.SetRadius(kCapsuleRadius);
    capsule.SetHeight(kCapsuleHeight);
    capsule.SetCenter({0, kCapsuleBottom + kCapsuleHeight * 0.5f, 0});

    auto& fighter = dummy.AddComponent<game::EnemyCombatMechanics>();
    // Set once here and not touched by the driver, so the guarding dummy keeps its guard up.
    fighter.GuardInput = !strikes;
    auto& health = dummy.AddComponent<game::CharacterHealth>();
    health.MaxHealth = kDummyHealth;
    // Needs the combat and health components to exist, since it writes the boxes, mask and sounds
    // into them.
    RigFighter(dummy, fighter, health, EnemyBodyLayer(), PlayerBodyLayer());
    dummy.AddComponent<TrainingDummyDriver>().strike = strikes;
    return health;
}
} // namespace

void TrainingDummyDriver::Start()
{
    m_combat = GetComponent<game::CombatMechanics>();
    m_health = GetComponent<game::CharacterHealth>();
}

void TrainingDummyDriver::FixedUpdate()
{
    game::CombatMechanics* combat = m_combat.Get();
    const game::CharacterHealth* health = m_health.Get();
    // Without a combat component there is nothing to drive; a missing health component counts as
    // alive.
    if (!combat || (health && health->IsDead())) return;
    // The request is renewed on each step, and Attack() runs for the guarding dummy as well, with
    // the request off.
    combat->AttackInput = strike;
    combat->Attack();
}

std::shared_ptr<Template<game::CharacterHealth>> GuardingDummyTemplate()
{
    static const auto t = std::make_shared<Template<game::CharacterHealth>>(
        "GuardingDummy", [] () -> game::CharacterHealth& { return BuildDummy(DummyLook("GuardingDummy", {0.2f, 0.35f, 0.7f}), false); });
    return t;
}

std::shared_ptr<Template<game::CharacterHealth>> StrikingDummyTemplate()
{
    static const auto t = std::make_shared<Template<game::CharacterHealth>>(
        "StrikingDummy", [] () -> game::CharacterHealth& { return BuildDummy(DummyLook("StrikingDummy", {0.75f, 0.16f, 0.12f}), true); });
    return t;
}

void PlaceTrainingDummies(const Vector3& start, const Vector3& goal, Transform& parent)
{
    Vector3 way = goal - start;
    // Dropping the height difference keeps the dummies upright and at the start's height, even on
    // a sloping way.
    way.y = 0;
    // Normalizing a zero vector would give invalid numbers, so when start and goal nearly coincide
    // the way falls back to forward.
    way = glm::length(way) > 1e-3f ? glm::normalize(way) : math::Forward();
    // The way turned a quarter about Y. From (0, 0, -7) to (0, 0, 10) the way is (0, 0, 1) and the
    // side (1, 0, 0), so the guarding dummy stands at x = -2.6 and the striking one at x = 2.6,
    // both at z = 0.
    const Vector3 side{way.z, 0, -way.x};
    const Vector3 at = start + way * kAlong;
    const Quaternion facing = math::LookRotation(-way);
    Instantiate(*GuardingDummyTemplate(), at - side * kAside, facing, &parent);
    Instantiate(*StrikingDummyTemplate(), at + side * kAside, facing, &parent);
}
} // namespace content::combat
