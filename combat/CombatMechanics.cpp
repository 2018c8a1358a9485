/*
 * Decides when a fighter starts an attack or guards, and picks whom he faces. Each Attack step
 * first copies the animator's flags, then acts on the requests, so its decisions rest on what the
 * animator reports now. Attack states come back through DoAttack to chain, and read the hit box
 * and chosen opponent from here.
 */
#include "combat/CombatMechanics.h"

#include "combat/HitBox.h"
#include "core/MevMethods.h"
#include "player/CharacterAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace game
{
using namespace platform;
namespace ParamId = CharacterAnimation::ParamId;

void CombatMechanics::Start()
{
    m_Animator = GetComponent<Animator>();
    Isinit = true;
}

void CombatMechanics::Attack()
{
    if (!Isinit) return;
    AnimatorHandler();
    if (AttackInput)
    {
        // Opens a combo only from rest; once an attack is running, the follow-up belongs to the
        // attack state's own chaining.
        if (!(AttackMode || isAttacking || DamageReceiving || GuardInput)) DoAttack(std::string(CharacterAnimation::State::Attack1));
        SetGuard(false);
    }
    else
        SetGuard(GuardInput && !AttackMode && !isAttacking);
}

void CombatMechanics::DoAttack(const std::string& AttackName)
{
    PlayerRotationTowardsEnemy();
    if (Animator* animator = m_Animator.Get()) animator->CrossFadeInFixedTime(AttackName, 0.1f);
}

void CombatMechanics::AnimatorHandler()
{
    const Animator* animator = m_Animator.Get();
    // Without an animator the copies keep their last values.
    if (!animator) return;
    AttackMode = animator->GetBool(ParamId::AttackMode);
    isAttacking = animator->GetBool(ParamId::IsAttacking);
    Guarding = animator->GetBool(ParamId::Guard);
    DamageReceiving = animator->GetBool(ParamId::DamageReceiving);
}

void CombatMechanics::InitHitBox(const HitData& Data)
{
    if (HitBox* box = m_HitBox.Get()) box->hitData = Data;
}

void CombatMechanics::PlayerRotationTowardsEnemy()
{
    const std::vector<Collider*> found =
        Physics::OverlapSphere(transform().Position(), EnemyAutoLookRadius, layerMask, QueryTriggerInteraction::Ignore);
    Transform* closest = MevMethods::GetClosestTranfrom(found, transform());
    // Assigned even when nobody is in range, so an earlier opponent is forgotten and the attack
    // state stops turning toward him.
    m_CurrentEnemy = closest;
    if (closest) MevMethods::LookAt(closest->Position(), transform());
}

void CombatMechanics::SetGuard(bool guard)
{
    if (Animator* animator = m_Animator.Get()) animator->SetBool(ParamId::Guard, guard);
}
} // namespace game
