#pragma once
// One fire of a fire task: breaks out with an explosion, burns with its sound, and is put out by
// the hero's blast, played as a camera-focused sequence once he interacts with it.
#include "player/InteractItem.h"

#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"

#include <memory>

namespace platform
{
class AudioClip;
class AudioSource;
class HUDNavigationElement;
class ParticleSystem;
class Transform;
} // namespace platform

namespace game
{
class AnimationEventListener;
class CameraFocus;

class FireBlast : public InteractItem
{
public:
    // --- Editor values, in order ---
    /// The outbreak's explosion.
    platform::Ref<platform::ParticleSystem> bigBlast;
    std::shared_ptr<platform::AudioClip> bigBlastSound;
    /// The burning fire and its looping sound.
    platform::Ref<platform::ParticleSystem> wildFire;
    platform::Ref<platform::AudioSource> wildFireSound;
    /// The blast that puts it out.
    platform::Ref<platform::ParticleSystem> dustBlast;
    std::shared_ptr<platform::AudioClip> dustBlastSound;
    /// Where the hero stands to fight this fire.
    platform::Ref<platform::Transform> playerPosition;
    /// The shot of the extinguishing; it ends only when the fire is out.
    platform::Ref<CameraFocus> extinguishFocus;

    // --- Run-time state ---
    /// The hero's animation-event relay, while the sequence runs.
    platform::Ref<AnimationEventListener> _animEventListener;
    /// The fire's own audio source.
    platform::Ref<platform::AudioSource> _audioSource;
    /// Points at the fire.
    platform::Ref<platform::HUDNavigationElement> hud;
    platform::Signal<> onFireExtinguish;

    /// Camera shake of the outbreak and of the blast.
    static constexpr float kShake = 10;
    /// The hero gathers his power this long before the blast. [Units: ms]
    static constexpr int kBlastDelay = 3000;

    // --- Operations ---
    /// The outbreak: explosion, flames, sound, shake.
    void BlastFire();
    /// Starts the extinguishing sequence (the hero interacted with the fire).
    void Interact() override;
    /// The blast, kBlastDelay after the sequence started.
    platform::Task<void> FireBlastPlayer();
    /// The end of the sequence, reached from the hero's blast animation through the relay.
    void ExtinguishFire();

    void Start() override;

private:
    static void Shake();
};
} // namespace game
