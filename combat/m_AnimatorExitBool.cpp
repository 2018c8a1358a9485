/*
 * Acts only on exit, so the parameter keeps its value during the state.
 */
#include "combat/m_AnimatorExitBool.h"

#include "platform/animation/Animator.h"

namespace game
{
void m_AnimatorExitBool::OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&, int)
{
    animator.SetBool(BoolString, false);
}
} // namespace game
