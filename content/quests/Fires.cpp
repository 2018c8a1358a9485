#include "content/quests/Fires.h"

#include "content/audio/Sounds.h"
#include "content/characters/ActionClips.h"
#include "content/quests/Shots.h"
#include "player/AnimationEventTriggers.h"
#include "player/CameraFocus.h"
#include "quests/FireBlast.h"
#include "quests/FireBlastTask.h"

#include "platform/audio/AudioSource.h"
#include "platform/hud/HUDNavigationElement.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace content
{
using namespace platform;

namespace
{
// --- Tunables ---
/// Fires stand this far from the place's middle, spread this far apart around it. [Units: m, degrees]
constexpr float kSpread = 8;
constexpr float kSpreadAngle = 55;
/// The hero fights a fire from this far. [Units: m]
constexpr float kStandOff = 4;
/// Close enough to hover the fire. [Units: m]
constexpr float kReach = 2.5f;
// The extinguishing shot: from the side of the hero and the fire, a little above. [Units: m, s]
constexpr float kShotSide = 7.5f;
constexpr float kShotUp = 1.6f;
constexpr float kShotBlend = 0.8f;
/// The shot holds until the fire is out; this only sets when the end blend is chosen. [Units: s]
constexpr float kShotHold = 3.3f;
constexpr float kCrackleVolume = 0.8f;
constexpr float kSoundReach = 40;
constexpr Color kFlameHot{1.0f, 0.85f, 0.3f, 1};
constexpr Color kFlameCool{1.0f, 0.45f, 0.1f, 1};
constexpr Color kSmoke{0.25f, 0.24f, 0.23f, 0.45f};
/// The firelight on the ground: its tint and its strength at the fire's foot, fading to nothing at
/// the rim. [Units: m]
constexpr Color kGlow{1.0f, 0.55f, 0.2f, 0.45f};
constexpr float kGlowRadius = 3.0f;
/// Over the parks' lawns too, which lie 0.1 m up and have no collider to find. [Units: m]
constexpr float kGlowLift = 0.12f;
constexpr Color kDust{0.85f, 0.9f, 1.0f, 0.8f};

// The fire's light on the ground: a warm pool that flickers while the fire burns.
class FireGlow : public Component
{
public:
    Ref<ParticleSystem> flames;
    std::shared_ptr<Material> material;
    Ref<Transform> disc;

    void Update() override
    {
        const bool burning = flames && flames->IsEmitting();
        if (Transform* d = disc.Get()) d->gameObject().SetActive(burning);
        if (!burning || !material) return;
        const float t = static_cast<float>(Time::GameTime());
        const float flicker = 0.7f + 0.18f * std::sin(t * 23.0f + m_phase) + 0.12f * std::sin(t * 37.0f);
        material->color.a = kGlow.a * flicker;
        if (Transform* d = disc.Get()) d->SetLocalScale(Vector3(0.9f + 0.15f * flicker, 1, 0.9f + 0.15f * flicker));
    }

private:
    float m_phase = Random::Range(0.0f, 6.28f);
};

ParticleSystem& Effect(Transform& parent, const char* name)
{
    GameObject& g = GameObject::Create(name, parent);
    // Cones emit along +Z: up.
    g.transform().SetLocalEulerAngles({-90, 0, 0});
    ParticleSystem& p = g.AddComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.simulationSpace = ParticleSystem::SimulationSpace::World;
    return p;
}

void Burst(ParticleSystem& p, int count)
{
    p.looping = false;
    p.duration = 1;
    p.rateOverTime = 0;
    p.bursts = {{0, count, 1, 0.01f}};
}

ParticleSystem& Flames(Transform& fire)
{
    ParticleSystem& flames = Effect(fire, "WildFire");
    flames.rateOverTime = 45;
    flames.shapeRadius = 0.9f;
    flames.shapeAngle = 12;
    flames.startSpeed = {1.5f, 3.2f};
    flames.startLifetime = {0.5f, 1.1f};
    flames.startSize = {0.6f, 1.3f};
    flames.startColor = {kFlameHot, kFlameCool};
    flames.endColor = {0.8f, 0.15f, 0.05f, 0};
    flames.endSize = 0.3f;
    flames.additive = true;
    ParticleSystem& smoke = Effect(flames.transform(), "Smoke");
    smoke.transform().SetLocalEulerAngles({0, 0, 0});
    smoke.transform().SetLocalPosition({0, 0, 1.5f});
    smoke.rateOverTime = 12;
    smoke.shapeRadius = 0.7f;
    smoke.shapeAngle = 18;
    smoke.startSpeed = {1.2f, 2.2f};
    smoke.startLifetime = {2.5f, 4};
    smoke.startSize = {1.2f, 2};
    smoke.startColor = kSmoke;
    smoke.endColor = {0.5f, 0.5f, 0.5f, 0};
    smoke.endSize = 3;
    return flames;
}

ParticleSystem& Explosion(Transform& fire)
{
    ParticleSystem& blast = Effect(fire, "BigBlast");
    Burst(blast, 70);
    blast.shape = ParticleSystem::Shape::Sphere;
    blast.shapeRadius = 0.6f;
    blast.startSpeed = {5, 10};
    blast.drag = 2.5f;
    blast.startLifetime = {0.5f, 1.1f};
    blast.startSize = {0.8f, 1.6f};
    blast.startColor = {kFlameHot, {1, 0.3f, 0.05f, 1}};
    blast.endColor = {0.3f, 0.1f, 0.05f, 0};
    blast.endSize = 2.2f;
    blast.additive = true;
    return blast;
}

ParticleSystem& Dust(Transform& fire)
{
    ParticleSystem& dust = Effect(fire, "DustBlast");
    Burst(dust, 90);
    dust.shape = ParticleSystem::Shape::Hemisphere;
    dust.shapeRadius = 1;
    dust.startSpeed = {4, 9};
    dust.drag = 2;
    dust.startLifetime = {0.8f, 1.6f};
    dust.startSize = {0.8f, 1.8f};
    dust.startColor = kDust;
    dust.endColor = {0.7f, 0.75f, 0.8f, 0};
    dust.endSize = 2.5f;
    return dust;
}

// A flat disc facing up, full colour at the middle fading to clear at the rim, so the light pools
// around the fire instead of ending at a hard edge.
std::shared_ptr<Mesh> GlowDisc()
{
    constexpr int kSegments = 32;
    // Rings out from the middle: radius share and colour strength.
    constexpr float kRings[][2] = {{0.35f, 0.55f}, {1.0f, 0.0f}};
    std::vector<Vector3> vertices{{0, 0, 0}};
    std::vector<Color> colors{Color::White()};
    for (const auto& [share, strength] : kRings)
        for (int i = 0; i < kSegments; ++i)
        {
            const float a = 2.0f * glm::pi<float>() * static_cast<float>(i) / kSegments;
            vertices.emplace_back(std::cos(a) * share * kGlowRadius, 0, std::sin(a) * share * kGlowRadius);
            colors.push_back({1, 1, 1, strength});
        }
    const auto ring = [](int r, int i) { return static_cast<uint32_t>(1 + r * kSegments + (i % kSegments)); };
    std::vector<uint32_t> indices;
    // Clockwise seen from above, so the disc faces up.
    for (int i = 0; i < kSegments; ++i)
    {
        indices.insert(indices.end(), {0, ring(0, i + 1), ring(0, i)});
        indices.insert(indices.end(), {ring(0, i), ring(1, i + 1), ring(1, i)});
        indices.insert(indices.end(), {ring(0, i), ring(0, i + 1), ring(1, i + 1)});
    }
    std::vector<Vector3> normals(vertices.size(), Vector3(0, 1, 0));
    return Mesh::FromTriangles(std::move(vertices), std::move(indices), std::move(normals), std::move(colors));
}

void Glow(GameObject& fire, ParticleSystem& flames)
{
    GameObject& disc = GameObject::Create("Glow", fire.transform());
    disc.transform().SetLocalPosition({0, kGlowLift, 0});
    auto material = Material::Create(kGlow, false);
    material->transparent = true;
    material->vertexColors = true;
    static const std::shared_ptr<Mesh> mesh = GlowDisc();
    auto& renderer = disc.AddComponent<MeshRenderer>(mesh, material);
    renderer.castShadows = false;
    disc.SetActive(false);
    FireGlow& glow = fire.AddComponent<FireGlow>();
    glow.flames = flames;
    glow.material = material;
    glow.disc = disc.transform();
}

// A spot `angle` around the place from the hero's way in, pulled in while the city is in the way.
Vector3 FireSpot(Vector3 centre, Vector3 toward, float angle)
{
    const Vector3 dir = TurnAboutUp(toward, angle);
    const int mask = LayerMask::GetMask({"Default"});
    const Vector3 eye = centre + Vector3(0, 1, 0);
    float reach = kSpread;
    RaycastHit hit;
    if (Physics::Raycast(eye, dir, hit, kSpread + kStandOff, mask, QueryTriggerInteraction::Ignore))
        reach = std::max(0.0f, hit.distance - kStandOff);
    return centre + dir * reach;
}

game::FireBlast& BuildFire(Transform& taskRoot, int index, Vector3 at, Vector3 from)
{
    GameObject& object = GameObject::Create("Fire" + std::to_string(index), taskRoot);
    object.transform().SetPosition(at);
    SphereCollider& reach = object.AddComponent<SphereCollider>();
    reach.SetIsTrigger(true);
    reach.SetRadius(kReach);
    reach.SetCenter({0, 1, 0});

    game::FireBlast& fire = object.AddComponent<game::FireBlast>();
    fire.interactionLabel = "Put out the fire";
    fire.canInteract = true;
    AudioSource& voice = object.AddComponent<AudioSource>();
    voice.playOnAwake = false;
    voice.spatialBlend = 1;
    voice.maxDistance = kSoundReach;
    GameObject& crackleObject = GameObject::Create("Crackle", object.transform());
    AudioSource& crackle = crackleObject.AddComponent<AudioSource>();
    crackle.clip = sounds::Get("fire_loop");
    crackle.loop = true;
    crackle.playOnAwake = false;
    crackle.volume = kCrackleVolume;
    crackle.spatialBlend = 1;
    crackle.maxDistance = kSoundReach;

    fire.bigBlast = Explosion(object.transform());
    fire.bigBlastSound = sounds::Get("explosion");
    fire.wildFire = Flames(object.transform());
    fire.wildFireSound = crackle;
    fire.dustBlast = Dust(object.transform());
    fire.dustBlastSound = sounds::Get("extinguish_blast");
    Glow(object, *fire.wildFire);

    // The hero faces the fire from the side he came from.
    const Vector3 back = FlatDirection(at, from);
    GameObject& stand = GameObject::Create("PlayerPosition", object.transform());
    const Vector3 standAt = at + back * kStandOff;
    stand.transform().SetPosition(standAt);
    stand.transform().SetRotation(math::LookRotation(-back));
    fire.playerPosition = stand.transform();

    const Vector3 middle = (at + standAt) * 0.5f + Vector3(0, 1.2f, 0);
    game::CameraFocus& shot =
        BuildShot(object.transform(), "ExtinguishShot", ShotPosition(middle, standAt, kShotSide, kShotUp, 90), middle);
    shot.blendModeStart.time = kShotBlend;
    shot.blendModeEnd.time = kShotBlend;
    shot.focusTimer = kShotHold;
    fire.extinguishFocus = shot;

    // The hero's push raises the event that puts this fire out while it is plugged into his relay.
    auto& triggers = object.AddComponent<game::AnimationEventTriggers>();
    auto& onPush = triggers.AnimationCallBacks.emplace_back();
    onPush.EventCallBack = characters::kFireBlastEvent;
    onPush.OnEventCallBack.AddListener(&fire, &game::FireBlast::ExtinguishFire);

    // Shown when the task starts.
    GameObject& marker = GameObject::Create("Marker", object.transform());
    fire.hud = marker.AddComponent<HUDNavigationElement>();
    fire.hud->worldOffset = {0, 3, 0};
    marker.SetActive(false);
    return fire;
}
} // namespace

game::FireBlastTask& BuildFireTask(Transform& questRoot, const char* object, const std::string& description,
                                   const Transform& site, Vector3 from, int count)
{
    GameObject& taskObject = GameObject::Create(object, questRoot);
    const Vector3 centre = site.Position();
    taskObject.transform().SetPosition(centre);
    game::FireBlastTask& task = taskObject.AddComponent<game::FireBlastTask>();
    task.taskDescription = description;
    const Vector3 toward = FlatDirection(centre, from);
    for (int i = 0; i < count; ++i)
    {
        const float angle = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * kSpreadAngle;
        task.fire.emplace_back(BuildFire(taskObject.transform(), i, FireSpot(centre, toward, angle), from));
    }
    return task;
}
} // namespace content
