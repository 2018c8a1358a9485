#pragma once
// A character's footsteps: a random step sound on the foot, a dust puff and a track mark on the ground.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Object.h"
#include "platform/physics/LayerMask.h"

#include <memory>
#include <vector>

namespace platform
{
class Collider;
class ParticleSystem;
template <class T>
class Template;
} // namespace platform

namespace game
{
class AudioClipsList;
class StepTrigger;

/// On the character's root, one per character; its feet (StepTrigger) report to it. The dust and
/// track templates simulate in world space: the one dust system and the one track system a
/// character owns are reused for every step, and earlier puffs and marks stay where they were left.
class StepsManager : public platform::Component
{
public:
    // --- Editor values ---
    /// Steps are processed.
    bool Active = true;
    /// The ground layers, for the feet's accessor; contacts are not filtered by it.
    int GroundLayer = platform::DefaultRaycastLayers;
    /// The track-mark effect; instantiated under the manager at creation.
    std::shared_ptr<platform::Template<platform::ParticleSystem>> Tracks;
    platform::Ref<platform::ParticleSystem> _TrackInstance;
    /// The dust effect.
    std::shared_ptr<platform::Template<platform::ParticleSystem>> Dust;
    /// Tracks on ground that is not static get a system of their own that moves with that ground.
    bool instantiateTracks = false;
    /// With `instantiateTracks`, static ground still takes its marks from the shared instance.
    bool GroundIsStatic = false;
    /// Volume of the feet's audio sources. [Limit: 0 .. 1]
    float StepsVolume = 0.2f;
    /// Particles per dust puff.
    int DustParticles = 30;
    /// Local scale of the dust and track systems.
    platform::Vector3 Scale{1, 1, 1};
    /// Step sounds, one picked at random per step.
    std::shared_ptr<AudioClipsList> sounds;
    /// Height added to the foot's position for dust and tracks. [Units: m]
    float trackOffset = 0.0085f;

    // --- Operations ---
    /// One step of `foot` on `surface`.
    void EnterStep(StepTrigger& foot, platform::Collider& surface);
    void EnableSteps(bool value) { Active = value; }
    /// The reused dust system, or nullptr before the first step.
    platform::ParticleSystem* DustInstance() const { return m_dust.Get(); }
    /// The track system that follows `surface`, or nullptr when it has none.
    platform::ParticleSystem* SurfaceTracks(const platform::Collider& surface) const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    platform::ParticleSystem& DustSystem();
    platform::ParticleSystem& TracksOn(platform::Collider& surface);
    void EmitTrack(platform::Collider& surface, const platform::Vector3& position,
                   const platform::Quaternion& rotation);

    // Marks on moving ground live in the ground's own frame.
    struct MovingTracks
    {
        platform::Ref<platform::Collider> surface;
        platform::Ref<platform::ParticleSystem> system;
    };
    platform::Ref<platform::ParticleSystem> m_dust;
    std::vector<MovingTracks> m_moving;
};
} // namespace game
