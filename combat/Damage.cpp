#include "combat/Damage.h"

#include "combat/CombatMechanics.h"
#include "combat/StateSteps.h"
#include "player/CharacterAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/runtime/GameObject.h"

namespace game
{
using namespace platform;
namespace Param = CharacterAnimation::Param;

void Damage::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int)
{
    m_CombatMechanics = animator.GetComponent<CombatMechanics>();
    m_Rigidbody = animator.GetComponent<Rigidbody>();
}

void Damage::OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int)
{
    DamageReceiving = StateSteps::Inside(DamageRange, info.normalizedTime);
    FreezeRotation = StateSteps::Inside(FreezeRotationRange, info.normalizedTime);
    animator.SetBool(Param::DamageReceiving, DamageReceiving);
    animator.SetBool(Param::FreezeRotation, FreezeRotation);
}

void Damage::OnStateMove(Animator&, const AnimatorStateInfo& info, int)
{
    if (StateSteps::Inside(Range, info.normalizedTime)) StateSteps::Push(m_Rigidbody.Get(), Direction, m_ForceMode);
}

void Damage::OnStateExit(Animator& animator, const AnimatorStateInfo&, int)
{
    animator.SetBool(Param::DamageReceiving, false);
    animator.SetBool(Param::FreezeRotation, false);
}
} // namespace game
