#pragma once
// A foot: a small trigger sphere that reports each ground contact to the character's StepsManager.
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

namespace platform
{
class AudioSource;
class Collider;
class SphereCollider;
} // namespace platform

namespace game
{
class StepsManager;

class StepTrigger : public platform::Component
{
public:
    // --- Editor values ---
    /// Found among the parents at creation when not set; without one the foot destroys itself.
    platform::Ref<StepsManager> m_StepsManager;
    /// Dead time after a step. [Units: s]
    float WaitNextStep = 0.2f;
    /// The foot's sound source; SetAudio finds or adds one when not set.
    platform::Ref<platform::AudioSource> StepAudio;
    /// Found on the same object at creation when not set; made a trigger.
    platform::Ref<platform::SphereCollider> m_Trigger;
    /// In the dead time: contacts are ignored.
    bool waitrack = false;

    // --- Operations ---
    /// The manager's ground layers.
    int GroundLayer() const;
    /// Makes the foot's audio source fully 3D at the manager's step volume.
    void SetAudio();

    void Awake() override;
    void OnTriggerEnter(platform::Collider& other) override;
};
} // namespace game
