/*
 * Runs an attack state as a series of hit windows on normalised time. Entry hands the first
 * window's record to the hit box; each update then moves to the next window when its range opens,
 * opens or closes the hit box to match, and finally checks for a follow-up attack.
 * m_AttackDataindex and the Init flags carry the progress between updates, and exit resets both so
 * the state can be entered again.
 */
#include "combat/MultipleAttack.h"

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

float MultipleAttack::RecoverTimeOf(const AttackData& data)
{
    const HitData& h = data.hitData;
    // A window from 0.2 to 0.5 with a RecoverTime of 0.1 gives 0.4; an override is returned as it
    // stands, without the window's length.
    return h.overrideRecoverTime ? h.RecoveTimeOverride : (data.AttackRange.max - data.AttackRange.min) + h.RecoverTime;
}

void MultipleAttack::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int)
{
    m_combat = animator.GetComponent<CombatMechanics>();
    m_Rigidbody = animator.GetComponent<Rigidbody>();
    // Must come before StartWindow, which copies the record; a later change would not reach the
    // copy delivered for the first window.
    for (AttackData& d : m_AttackData)
        d.hitData.Enemy = animator;
    m_AttackDataindex = 0;
    // HitStep only ever moves on to the window after the current one, so the first must be started
    // here. Its record is in place before its range opens.
    if (!m_AttackData.empty()) StartWindow(0);
    animator.SetBool(ParamId::AttackMode, true);
}

void MultipleAttack::StartWindow(size_t index)
{
    AttackData& d = m_AttackData[index];
    // Marks the window as started, which keeps HitStep from starting it a second time.
    d.Init = true;
    // The configured recover time stays in the record, so every entry computes from it afresh.
    HitData delivered = d.hitData;
    delivered.RecoverTime = RecoverTimeOf(d);
    if (CombatMechanics* combat = m_combat.Get()) combat->InitHitBox(delivered);
}

void MultipleAttack::OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int)
{
    animator.SetBool(ParamId::AttackMode, true);
    // The hit step runs first, so the hit box is up to date before a follow-up attack is
    // requested.
    HitStep(animator, info.normalizedTime);
    ChainStep(info.normalizedTime);
}

void MultipleAttack::HitStep(Animator& animator, float t)
{
    if (m_AttackData.empty()) return;
    const size_t next = static_cast<size_t>(m_AttackDataindex) + 1;
    // Advances at most one window per update. With windows 0.1 to 0.3 and 0.4 to 0.6, a time of
    // 0.35 keeps index 0 with the box closed, and 0.45 moves to index 1 and delivers its record.
    // If two ranges overlap, the later one takes over as soon as it opens.
    if (next < m_AttackData.size() && StateSteps::Inside(m_AttackData[next].AttackRange, t) && !m_AttackData[next].Init)
    {
        m_AttackData[next - 1].Init = false;
        m_AttackDataindex = static_cast<int>(next);
        StartWindow(next);
    }
    // Read after the possible switch, so a window that has just opened counts as attacking in the
    // same update.
    isAttacking = StateSteps::Inside(m_AttackData[static_cast<size_t>(m_AttackDataindex)].AttackRange, t);
    // Fixed bounds for the whole state, independent of the attack windows.
    FreezeRotation = 0.1f < t && t < 0.85f;
    CombatMechanics* combat = m_combat.Get();
    HitBox* box = combat ? combat->m_HitBox.Get() : nullptr;
    if (isAttacking)
    {
        // The new record was delivered above, so the box never opens with the previous window's
        // data.
        if (box) box->startCheckingCollision();
        if (const Transform* enemy = combat ? combat->m_CurrentEnemy.Get() : nullptr)
            MevMethods::LookAt(enemy->Position(), animator.transform());
    }
    else if (box)
        box->stopCheckingCollision();
    animator.SetBool(ParamId::IsAttacking, isAttacking);
    animator.SetBool(ParamId::FreezeRotation, FreezeRotation);
}

void MultipleAttack::ChainStep(float t)
{
    CombatMechanics* combat = m_combat.Get();
    if (!combat || m_AttackData.empty()) return;
    // No once-per-entry guard: the request repeats while the input is held.
    const float threshold = m_AttackData.back().AttackRange.max;
    if (combat->AirAttackInput && t > threshold && !NextAirAttack.empty()) combat->DoAttack(NextAirAttack);
    if (combat->AttackInput && t > threshold && !NextLightAttack.empty()) combat->DoAttack(NextLightAttack);
}

void MultipleAttack::OnStateMove(Animator&, const AnimatorStateInfo& info, int)
{
    // Every entry is tested against its own push range, whatever the current window is, so
    // overlapping ranges add their forces.
    for (const AttackData& d : m_AttackData)
        if (d.AttackForce && StateSteps::Inside(d.Range, info.normalizedTime))
            StateSteps::Push(m_Rigidbody.Get(), d.Direction, d.m_ForceMode);
}

void MultipleAttack::OnStateExit(Animator& animator, const AnimatorStateInfo&, int)
{
    animator.SetBool(ParamId::AttackMode, false);
    animator.SetBool(ParamId::IsAttacking, false);
    // Cut off mid-window (a jump, a reaction without its own flags), the freeze must not outlive it.
    animator.SetBool(ParamId::FreezeRotation, false);
    // No update follows to close the box, so leaving mid-window would keep it hitting.
    if (CombatMechanics* combat = m_combat.Get())
        if (HitBox* box = combat->m_HitBox.Get()) box->stopCheckingCollision();
    m_AttackDataindex = 0;
    // A flag left set would stop HitStep from starting that window on the next entry.
    for (AttackData& d : m_AttackData)
        d.Init = false;
}
} // namespace game
