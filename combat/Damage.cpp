/*
 * Drives a hit reaction through the animator's state callbacks. Entering looks up the body,
 * updates publish two window flags as animator parameters, moves push the body, and exit clears
 * both parameters.
 */
#include "combat/Damage.h"

#include "combat/CombatMechanics.h"
#include "combat/StateSteps.h"
#include "player/CharacterAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/runtime/GameObject.h"

namespace game
{
using namespace platform;
namespace ParamId = CharacterAnimation::ParamId;

void Damage::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int)
{
    m_CombatMechanics = animator.GetComponent<CombatMechanics>();
    m_Rigidbody = animator.GetComponent<Rigidbody>();
}

void Damage::OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int)
{
    DamageReceiving = StateSteps::Inside(DamageRange, info.normalizedTime);
    // Strict bounds: with the default window of 0 to 0.85, a time of 0.5 freezes turning and 0.85
    // no longer does.
    FreezeRotation = StateSteps::Inside(FreezeRotationRange, info.normalizedTime);
    animator.SetBool(ParamId::DamageReceiving, DamageReceiving);
    animator.SetBool(ParamId::FreezeRotation, FreezeRotation);
}

void Damage::OnStateMove(Animator&, const AnimatorStateInfo& info, int)
{
    if (StateSteps::Inside(Range, info.normalizedTime)) StateSteps::Push(m_Rigidbody.Get(), Direction, m_ForceMode);
}

void Damage::OnStateExit(Animator& animator, const AnimatorStateInfo&, int)
{
    // A state left mid-window gets no further update to lower these flags, so exit does it.
    animator.SetBool(ParamId::DamageReceiving, false);
    animator.SetBool(ParamId::FreezeRotation, false);
}
} // namespace game
