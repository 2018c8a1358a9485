/*
 * Gives a character what it needs to hit and be hit: layers, a hurt box, a strike box that follows
 * the chest, a voice, and the sounds and sparks of blows. RigFighter wires these into the combat
 * and health components its caller has already added. The sound lists and the spark template are
 * built once, on the first rigging, and then shared by all fighters.
 */
#include "content/combat/FighterRig.h"

#include "combat/CharacterHealth.h"
#include "combat/CombatMechanics.h"
#include "combat/HitBox.h"
#include "content/audio/Sounds.h"
#include "core/AudioClipsList.h"
#include "core/ParticlesList.h"
#include "player/CharacterAnimation.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"

namespace content::combat
{
using namespace platform;

namespace
{
// --- Tunables ---
// The strikes' fists pass through this box in front of the chest (clips keep the fist there
// during their hit windows). [Units: m]
constexpr Vector3 kStrikeZone{0, 0.1f, 0.55f};
// Half sizes around the zone's centre: forward, 0.55 ± 0.35 covers 0.2 to 0.9 m from the chest. A
// strike clip whose fist leaves this range during its window needs the box changed too.
constexpr Vector3 kStrikeHalfExtents{0.35f, 0.4f, 0.35f};
// The hurt box hangs from the chest over the body, down to the knees. [Units: m]
constexpr Vector3 kHurtOffset{0, -0.3f, 0};
constexpr Vector3 kHurtSize{0.55f, 1.5f, 0.45f};
/// How far a fighter looks for someone to turn to as an attack starts. [Units: m]
constexpr float kAutoLookRadius = 4;
// Voices carry across a street, not a district. [Units: m]
constexpr float kVoiceNear = 3;
constexpr float kVoiceFar = 45;
constexpr int kSparks = 22;

std::shared_ptr<game::AudioClipsList> Sounds(std::initializer_list<std::string_view> families)
{
    // Merges the families into one flat list, in the order given; a family without clips adds
    // nothing.
    auto list = std::make_shared<game::AudioClipsList>();
    for (std::string_view f : families)
        for (auto& clip : sounds::Family(f))
            list->Data.push_back(clip);
    return list;
}

struct FighterAssets
{
    std::shared_ptr<game::AudioClipsList> hits = Sounds({"punch", "kick"});
    std::shared_ptr<game::AudioClipsList> blocks = Sounds({"block"});
    std::shared_ptr<game::AudioClipsList> hurt = Sounds({"hurt"});
    std::shared_ptr<game::AudioClipsList> death = Sounds({"death"});
    std::shared_ptr<game::ParticlesList> sparks = [] {
        auto list = std::make_shared<game::ParticlesList>();
        list->Data.push_back(std::make_shared<Template<ParticleSystem>>("HitSparks", []() -> ParticleSystem& {
            ParticleSystem& p = GameObject::Create("HitSparks").AddComponent<ParticleSystem>();
            p.looping = false;
            p.duration = 0.3f;
            // With no steady rate, the particles come from the single burst at time 0, which makes
            // one puff per blow.
            p.rateOverTime = 0;
            p.bursts = {{0, kSparks}};
            p.shape = ParticleSystem::Shape::Sphere;
            p.shapeRadius = 0.08f;
            p.startSpeed = {2.5f, 6};
            p.startLifetime = {0.12f, 0.3f};
            p.startSize = {0.05f, 0.13f};
            p.startColor = {Color{1, 0.95f, 0.7f}, Color{1, 0.6f, 0.15f}};
            p.endColor = {1, 0.3f, 0.05f, 0};
            p.endSize = 0.3f;
            p.drag = 4;
            p.gravityModifier = 0.6f;
            // World space leaves sparks already in flight where they are, even if their emitter
            // moves.
            p.simulationSpace = ParticleSystem::SimulationSpace::World;
            p.additive = true;
            return p;
        }));
        return list;
    }();
};

const FighterAssets& Assets()
{
    // Built on the first call rather than at program start, so the sound families are not asked
    // for before a fighter exists.
    static const FighterAssets assets;
    return assets;
}
} // namespace

int PlayerBodyLayer() { return LayerMask::NameToLayer(game::PhysicsLayers::PlayerName); }
int EnemyBodyLayer() { return LayerMask::NameToLayer(game::PhysicsLayers::EnemyName); }

void RigFighter(GameObject& fighter, game::CombatMechanics& combat, game::CharacterHealth& health, int bodyLayer,
                int opponentLayer)
{
    fighter.SetLayer(bodyLayer);
    // A mask has one bit per layer: opponent layer 9 gives 1 << 9 = 512. The layer number must not
    // be negative, or the shift is undefined.
    combat.layerMask = 1 << opponentLayer;
    combat.EnemyAutoLookRadius = kAutoLookRadius;

    GameObject& hurtObject = GameObject::Create("HurtBox", fighter.transform());
    auto& hurt = hurtObject.AddComponent<BoxCollider>();
    hurt.SetSize(kHurtSize);
    // A trigger reports overlaps without pushing bodies apart.
    hurt.SetIsTrigger(true);

    GameObject& hitObject = GameObject::Create("HitBox", fighter.transform());
    auto& box = hitObject.AddComponent<game::HitBox>();
    box.m_BoneToFollow = HumanBodyBones::Chest;
    box.HurtBoxPositionOffset = kHurtOffset;
    box.BoxPosition = kStrikeZone;
    box.BoxSize = kStrikeHalfExtents;
    // The hit box holds the hurt box so that both can be placed from the chest bone it follows.
    box.HurtBox = hurt;
    combat.m_HitBox = box;

    auto& voice = fighter.AddComponent<AudioSource>();
    voice.playOnAwake = false;
    voice.spatialBlend = 1;
    voice.minDistance = kVoiceNear;
    voice.maxDistance = kVoiceFar;
    const FighterAssets& a = Assets();
    // These lists are shared, so changing one through a single fighter changes it for the rest.
    health.m_DamageClip = a.hits;
    health.m_BlockClip = a.blocks;
    health.hurtVocalClip = a.hurt;
    health.deathVocalClip = a.death;
    health.ParticleDamage = a.sparks;
}
} // namespace content::combat
