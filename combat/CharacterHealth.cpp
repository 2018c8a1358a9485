/*
 * Turns a hit record into its consequences for the victim. Damage first sorts out the dead and the
 * recovering, then takes the block or the hit branch, and both end in particles, a turn to the
 * attacker, two timed routines and a camera shake. Only the hit branch lowers health, and reaching
 * the minimum leads on to Dead. Death and Recovering are the gates that later hits meet, and Start
 * must run first because it finds the components and fills health and bar.
 */
#include "combat/CharacterHealth.h"

#include "combat/CombatMechanics.h"
#include "core/MevMethods.h"
#include "player/CameraManager.h"
#include "player/CharacterAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Slider.h"

namespace game
{
using namespace platform;
namespace Param = CharacterAnimation::Param;

namespace
{
// Where hit particles appear on a rig without a chest bone. [Units: m]
constexpr Vector3 kParticleOffset{0, 0.5f, 0};
// [Units: s]
constexpr float kParticleLifetime = 5;

// Puts both animators back to full speed when the pause ends, and also when the routine is cut
// short (the victim switched off or destroyed mid-pause), so the attacker is never left frozen.
struct PlaybackRestore
{
    // Refs rather than raw pointers, as either fighter may be destroyed before the pause is over.
    // The speed returns to 1, not to whatever it was before.
    Ref<Animator> victim, attacker;
    ~PlaybackRestore()
    {
        if (Animator* a = victim.Get()) a->SetSpeed(1);
        if (Animator* a = attacker.Get()) a->SetSpeed(1);
    }
};
} // namespace

void CharacterHealth::Start()
{
    m_Animator = GetComponent<Animator>();
    m_Audio = GetComponent<AudioSource>();
    m_CombatMechanics = GetComponent<CombatMechanics>();
    CurrentHealth = MaxHealth;
    if (Slider* bar = HealthBar.Get())
    {
        bar->maxValue = MaxHealth;
        bar->SetValue(MaxHealth);
    }
    Stun = false;
}

bool CharacterHealth::DeathStatePlaying() const
{
    // Looks at the state actually playing, which can lag behind the Death parameter while the
    // animator has yet to take the transition.
    const Animator* animator = m_Animator.Get();
    return animator && animator->GetCurrentAnimatorStateInfo(CharacterAnimation::kBaseLayer).IsTag(CharacterAnimation::DeadTag);
}

void CharacterHealth::Damage(const HitData& Data)
{
    Animator* animator = m_Animator.Get();
    // While the Death parameter is up, a further hit still replaces the death state id with its
    // own.
    if (animator && animator->GetBool(Param::Death)) animator->SetInteger(Param::DeathStateID, Data.DeathStateID);
    if (Death)
    {
        // A dead fighter who is not in a death state gets the parameter raised again; the hit then
        // ends without damage, sound or a new recovery.
        if (animator && !DeathStatePlaying()) animator->SetBool(Param::Death, true);
        return;
    }
    if (Recovering) return;

    const CombatMechanics* combat = m_CombatMechanics.Get();
    // Guarding is a copy taken in the last CombatMechanics::AnimatorHandler call, so it is only as
    // fresh as that step.
    if (combat && combat->Guarding)
    {
        if (animator) animator->CrossFade(CharacterAnimation::State::GuardHit, 0);
        PlayRandom(m_BlockClip);
    }
    else
    {
        if (animator && !Data.DamageAnimation.empty())
        {
            const int pick = Random::Range(0, static_cast<int>(Data.DamageAnimation.size()));
            animator->CrossFadeInFixedTime(Data.DamageAnimation[static_cast<size_t>(pick)], 0);
        }
        PlayRandom(m_DamageClip);
        PlayRandom(hurtVocalClip);
        // A killing hit runs Dead inside this call, so OnDead fires before OnDamage and OnDamage
        // listeners already see Death set. The shared steps below still run.
        HealthLose(Data);
        OnDamage.Invoke();
    }

    // Blocks and hits alike.
    SpawnHitParticles();
    if (const Animator* enemy = Data.Enemy.Get()) MevMethods::LookAt(enemy->transform().Position(), transform());
    StartCoroutine(RecoveryRoutine(Data.RecoverTime));
    StartCoroutine(HitPauseRoutine(Data.HitPause, Data.Enemy, Data.HitPauseSpeed));
    if (CameraManager* camera = CameraManager::Instance()) camera->Shake(Data.CameraShakeImpact);
}

void CharacterHealth::SpawnHitParticles()
{
    if (!ParticleDamage || !gameObject().ActiveInHierarchy()) return;
    const std::shared_ptr<TemplateBase> effect = ParticleDamage->Item_GetRandom();
    if (!effect) return;
    const Animator* animator = m_Animator.Get();
    // Only a humanoid rig is asked for its chest bone; others use the offset above their origin.
    const Transform* chest = animator && animator->IsHuman() ? animator->GetBoneTransform(HumanBodyBones::Chest) : nullptr;
    const Vector3 at = chest ? chest->Position() : transform().Position() + kParticleOffset;
    Destroy(Instantiate(*effect, at, math::Identity()), kParticleLifetime);
}

Routine CharacterHealth::RecoveryRoutine(float recoverTime)
{
    Recovering = true;
    co_await WaitForSeconds(recoverTime);
    Recovering = false;
}

Routine CharacterHealth::HitPauseRoutine(float pause, Ref<Animator> enemy, float speed)
{
    // Must be declared before the wait: it lives in the coroutine's frame, so its destructor runs
    // when the routine finishes or is destroyed.
    const PlaybackRestore restore{m_Animator, enemy};
    if (Animator* a = restore.victim.Get()) a->SetSpeed(speed);
    if (Animator* a = restore.attacker.Get()) a->SetSpeed(speed);
    co_await WaitForSeconds(pause);
}

void CharacterHealth::HealthLose(const HitData& data)
{
    CurrentHealth -= data.Damage;
    // The bar drops from its own value by the same amount: from 100, a hit of 15 brings both
    // health and bar to 85.
    if (Slider* bar = HealthBar.Get()) bar->SetValue(bar->Value() - data.Damage);
    // Equality counts as death: with a minimum of 0, a hit of 10 on 10 remaining health kills.
    if (CurrentHealth <= MinHealth) Dead(data);
}

void CharacterHealth::Dead(const HitData& data)
{
    // Set ahead of the animator work and OnDead, so whatever they trigger already finds the
    // fighter dead.
    SetIsDead(true);
    if (Animator* animator = m_Animator.Get())
    {
        animator->SetInteger(Param::DeathStateID, data.DeathStateID);
        if (!DeathStatePlaying()) animator->SetBool(Param::Death, true);
    }
    PlayRandom(deathVocalClip);
    if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(false);
    OnDead.Invoke();
}

void CharacterHealth::PlayRandom(const std::shared_ptr<AudioClipsList>& list)
{
    AudioSource* audio = m_Audio.Get();
    if (!list || !audio) return;
    if (auto clip = list->Item_GetRandom()) audio->PlayOneShot(clip);
}
} // namespace game
