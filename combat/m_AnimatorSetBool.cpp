/*
 * Writes one animator parameter from three configured values, one per callback.
 */
#include "combat/m_AnimatorSetBool.h"

#include "platform/animation/Animator.h"

namespace game
{
void m_AnimatorSetBool::OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo&, int)
{
    animator.SetBool(BoolString, BoolEnterValue);
}

void m_AnimatorSetBool::OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo&, int)
{
    // Repeated every update, so it replaces the enter value and overrides changes made elsewhere
    // in between.
    animator.SetBool(BoolString, BoolUpdate);
}

void m_AnimatorSetBool::OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&, int)
{
    animator.SetBool(BoolString, BoolExitValue);
}
} // namespace game
