/*
 * Runs one attack from entry to exit. Entry completes the hit record, hands it to the hit box and
 * advances the combo count; each update then opens or closes the box by normalised time and looks
 * for a chain request, and exit undoes the flags and the open box. CombatMechanics is the link: it
 * holds the requests, the hit box and the opponent, and starts the next attack.
 */
#include "combat/Attack.h"

#include "combat/CombatMechanics.h"
#include "combat/HitBox.h"
#include "combat/StateSteps.h"
#include "core/MevMethods.h"
#include "player/CharacterAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/runtime/GameObject.h"

namespace game
{
using namespace platform;
namespace ParamId = CharacterAnimation::ParamId;

void Attack::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int)
{
    m_CombatMechanics = animator.GetComponent<CombatMechanics>();
    m_Rigidbody = animator.GetComponent<Rigidbody>();
    // Without the override, a window of 0.3 to 0.5 and a HitPause of 0.1 give 0.2 + 0.1 + 0.1 =
    // 0.4. CharacterHealth waits this many seconds before the victim can be hit again.
    hitData.RecoverTime = hitData.overrideRecoverTime ? hitData.RecoveTimeOverride + hitData.HitPause
                                                      : (AttackRange.max - AttackRange.min) + hitData.HitPause + 0.1f;
    // The victim turns toward this animator and slows it during the hit pause, so it must be set
    // before the record goes to the hit box.
    hitData.Enemy = animator;
    ToNext = false;
    if (CombatMechanics* combat = m_CombatMechanics.Get())
    {
        combat->InitHitBox(hitData);
        // The count wraps before it advances: with three attacks per combo it runs 1, 2, 3, 1.
        if (combat->CurrentComboAttackCount >= combat->ComboAttackCount) combat->CurrentComboAttackCount = 0;
        ++combat->CurrentComboAttackCount;
    }
    animator.SetBool(ParamId::AttackMode, true);
    animator.SetBool(ParamId::IsAttacking, true);
}

void Attack::OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int)
{
    animator.SetBool(ParamId::AttackMode, true);
    animator.SetBool(ParamId::IsAttacking, true);
    HitStep(animator, info.normalizedTime);
    ChainStep(info.normalizedTime);
}

void Attack::HitStep(Animator& animator, float t)
{
    isAttacking = StateSteps::Inside(AttackRange, t);
    FreezeRotation = StateSteps::Inside(FreezeRotationRange, t);
    CombatMechanics* combat = m_CombatMechanics.Get();
    HitBox* box = combat ? combat->m_HitBox.Get() : nullptr;
    if (isAttacking)
    {
        if (box) box->_state = HitBox::ColliderState::Open;
        // The opponent was chosen by DoAttack; turning to him on each update keeps the attack
        // aimed if he moves during the window.
        if (const Transform* enemy = combat ? combat->m_CurrentEnemy.Get() : nullptr)
            MevMethods::LookAt(enemy->Position(), animator.transform());
    }
    else if (box)
        box->_state = HitBox::ColliderState::Closed;
    animator.SetBool(ParamId::IsAttacking, isAttacking);
    animator.SetBool(ParamId::FreezeRotation, FreezeRotation);
}

// Called from both the update and the move step, so ToNext is what keeps one request from starting
// two attacks.
void Attack::ChainStep(float t)
{
    CombatMechanics* combat = m_CombatMechanics.Get();
    if (!combat) return;
    canNextAttack = combat->AttackInput && t > NextAttackTime;
    canNextAttackAirAttack = combat->AirAttackInput && t > NextAttackTime;
    // One chain per entry, and the normal follow-up wins over the air one.
    if (canNextAttack && !ToNext)
    {
        if (!NextAttack.empty()) combat->DoAttack(NextAttack);
        // Set even when NextAttack is empty, so a combo's last attack also uses up its one chain
        // and a later air request does nothing.
        ToNext = true;
    }
    else if (canNextAttackAirAttack && !ToNext)
    {
        if (!NextAirAttack.empty()) combat->DoAttack(NextAirAttack);
        ToNext = true;
    }
}

void Attack::OnStateMove(Animator&, const AnimatorStateInfo& info, int)
{
    if (StateSteps::Inside(Range, info.normalizedTime)) StateSteps::Push(m_Rigidbody.Get(), Direction, m_ForceMode);
    ChainStep(info.normalizedTime);
}

void Attack::OnStateExit(Animator& animator, const AnimatorStateInfo&, int)
{
    // An attack cut off inside its window never reaches the closing branch of HitStep, so the box
    // is closed here.
    if (CombatMechanics* combat = m_CombatMechanics.Get())
        if (HitBox* box = combat->m_HitBox.Get()) box->_state = HitBox::ColliderState::Closed;
    animator.SetBool(ParamId::AttackMode, false);
    animator.SetBool(ParamId::IsAttacking, false);
    // Cut off mid-window (a jump, a reaction without its own flags), the freeze must not outlive it.
    animator.SetBool(ParamId::FreezeRotation, false);
    if (AutoStop)
        if (Rigidbody* body = m_Rigidbody.Get()) body->SetVelocity(Vector3(0));
}
} // namespace game
