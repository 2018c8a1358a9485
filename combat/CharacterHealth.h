#pragma once
// A fighter's health: takes hits from hit boxes and area attacks, decides between block, hit and
// death, plays the reaction, sounds and particles, faces the attacker, starts the recovery window
// and the hit pause, shakes the camera, lowers health and its bar, and dies at the minimum.
#include "combat/IDamageAble.h"
#include "core/AudioClipsList.h"
#include "core/ParticlesList.h"

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

#include <memory>

namespace platform
{
class Animator;
class AudioSource;
class Slider;
} // namespace platform

namespace game
{
class CombatMechanics;

class CharacterHealth : public platform::Component, public IDamageAble
{
public:
    // --- Run-time state ---
    float CurrentHealth = 0;
    /// Inside the recovery window: hits are ignored.
    bool Recovering = false;
    /// Cleared on the first frame; read by the AI.
    bool Stun = false;
    bool Death = false;

    // --- Editor values ---
    float MaxHealth = 100;
    /// Death comes at or below this.
    float MinHealth = 0;
    platform::Ref<platform::Slider> HealthBar;
    std::shared_ptr<AudioClipsList> m_DamageClip;
    std::shared_ptr<AudioClipsList> hurtVocalClip;
    std::shared_ptr<AudioClipsList> deathVocalClip;
    std::shared_ptr<AudioClipsList> m_BlockClip;
    /// Hit particles, one picked at random per hit.
    std::shared_ptr<ParticlesList> ParticleDamage;
    platform::Signal<> OnDead;
    platform::Signal<> OnDamage;

    // --- Found on the first frame ---
    platform::Ref<platform::Animator> m_Animator;
    platform::Ref<CombatMechanics> m_CombatMechanics;
    platform::Ref<platform::AudioSource> m_Audio;

    // --- Operations ---
    bool IsDead() const override { return Death; }
    virtual void SetIsDead(bool value) { Death = value; }
    void Damage(const HitData& Data) override;
    virtual void HealthLose(const HitData& data);
    virtual void Dead(const HitData& data);

    void Start() override;

protected:
    /// One random clip of `list` through the own audio source; nothing when either is missing.
    void PlayRandom(const std::shared_ptr<AudioClipsList>& list);

private:
    platform::Routine RecoveryRoutine(float recoverTime);
    platform::Routine HitPauseRoutine(float pause, platform::Ref<platform::Animator> enemy, float speed);
    void SpawnHitParticles();
    bool DeathStatePlaying() const;
};
} // namespace game
