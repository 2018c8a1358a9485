/*
 * Turns a foot contact into sound, dust and a track mark. EnterStep plays the sound, casts a ray
 * at the touched surface and, on a hit, emits dust and passes the pose to EmitTrack, which picks
 * the shared track system or one kept for that surface. The surface systems are listed in
 * m_moving; LateUpdate keeps them aligned with their ground and drops dead pairs, and OnDestroy
 * destroys the rest.
 */
#include "effects/StepsManager.h"

#include "core/AudioClipsList.h"
#include "effects/StepTrigger.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Transform.h"

#include <glm/gtx/quaternion.hpp>

namespace game
{
using namespace platform;

namespace
{
// The ray looks for the ground this far below the foot. [Units: m]
constexpr float kGroundRay = 1.0f;
constexpr float kZeroLength = 0.00001f;

Vector3 Down(const Transform& t)
{
    const Vector3 d = -t.Up();
    const float len = glm::length(d);
    return len < kZeroLength ? Vector3(0) : d / len;
}

// The rotation that turns `from` onto `to` (both unit length).
Quaternion FromTo(const Vector3& from, const Vector3& to) { return glm::rotation(from, to); }
} // namespace

void StepsManager::Awake()
{
    if (!Tracks) return;
    ParticleSystem& tracks = Instantiate(*Tracks, &transform());
    tracks.transform().SetLocalScale(Scale);
    _TrackInstance = tracks;
}

void StepsManager::EnterStep(StepTrigger& foot, Collider& surface)
{
    if (!Active) return;
    // Fetched ahead of the ray test, so the first step creates the dust system even when the ray
    // misses.
    ParticleSystem* dust = Dust ? &DustSystem() : nullptr;

    AudioSource* audio = foot.StepAudio.Get();
    if (audio && audio->Enabled())
    {
        audio->clip = sounds ? sounds->Item_GetRandom() : nullptr;
        audio->Play();
    }

    const Transform& feet = foot.transform();
    RaycastHit hit;
    // The ray tests just the touched collider, from the foot along the character's down axis; on a
    // miss the step keeps its sound but leaves no dust or mark.
    if (!surface.Raycast(feet.Position(), Down(transform()), hit, kGroundRay)) return;

    const Vector3 placement = feet.Position() + Vector3(0, trackOffset, 0);
    // Premultiplying by this world-space turn brings the foot's backward axis onto the ground
    // normal while the foot's heading carries over into the mark.
    const Quaternion rotation = FromTo(-feet.Forward(), hit.normal) * feet.Rotation();
    if (dust)
    {
        dust->transform().SetPositionAndRotation(placement, rotation * math::AngleAxis(-90, math::Right()));
        dust->Emit(DustParticles);
    }
    if (_TrackInstance) EmitTrack(surface, placement, rotation);
}

void StepsManager::EmitTrack(Collider& surface, const Vector3& position, const Quaternion& rotation)
{
    // With instantiateTracks on, static ground uses the shared system only if GroundIsStatic is
    // also set; otherwise it gets its own, as moving ground does.
    const bool shared = !instantiateTracks || (GroundIsStatic && surface.IsStaticGeometry());
    ParticleSystem& system = shared ? *_TrackInstance : TracksOn(surface);
    ParticleSystem::EmitParams mark;
    if (system.simulationSpace == ParticleSystem::SimulationSpace::World)
    {
        mark.position = position;
        mark.rotation3D = math::EulerAngles(rotation);
    }
    else
    {
        // A locally simulated system reads particle poses in its own frame, so the world pose is
        // converted first.
        const Transform& t = system.transform();
        mark.position = t.InverseTransformPoint(position);
        mark.rotation3D = math::EulerAngles(glm::inverse(t.Rotation()) * rotation);
    }
    system.Emit(mark, 1);
}

ParticleSystem& StepsManager::DustSystem()
{
    if (ParticleSystem* dust = m_dust.Get()) return *dust;
    ParticleSystem& dust = Instantiate(*Dust, &transform());
    dust.transform().SetLocalScale(Scale);
    m_dust = dust;
    return dust;
}

ParticleSystem* StepsManager::SurfaceTracks(const Collider& surface) const
{
    for (const MovingTracks& m : m_moving)
        if (m.surface.Get() == &surface) return m.system.Get();
    return nullptr;
}

ParticleSystem& StepsManager::TracksOn(Collider& surface)
{
    if (ParticleSystem* existing = SurfaceTracks(surface)) return *existing;
    // A copy of the shared marks, without a parent, simulated in the ground's frame.
    ParticleSystem& system = Instantiate(*Tracks, surface.transform().Position(), surface.transform().Rotation());
    system.transform().SetLocalScale(Scale);
    system.simulationSpace = ParticleSystem::SimulationSpace::Local;
    m_moving.push_back({surface, system});
    return system;
}

void StepsManager::LateUpdate()
{
    std::erase_if(m_moving,
                  [](const MovingTracks& m)
                  {
                      ParticleSystem* system = m.system.Get();
                      const Collider* surface = m.surface.Get();
                      if (system && surface)
                      {
                          // Marks live in the system's local space, so moving the system with its
                          // ground carries them along.
                          system->transform().SetPositionAndRotation(surface->transform().Position(),
                                                                     surface->transform().Rotation());
                          return false;
                      }
                      // The ground is gone, but its system has no parent to go with, so it is
                      // destroyed here.
                      if (system) Destroy(system->gameObject());
                      return true;
                  });
}

void StepsManager::OnDestroy()
{
    // These systems are not children of the manager, so destroying the character alone would leave
    // them behind.
    for (const MovingTracks& m : m_moving)
        if (ParticleSystem* system = m.system.Get()) Destroy(system->gameObject());
    m_moving.clear();
}
} // namespace game
