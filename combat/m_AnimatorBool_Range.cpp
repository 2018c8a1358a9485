/*
 * Writes the parameter afresh on every update, so it follows the window without stored state. Both
 * bounds are excluded.
 */
#include "combat/m_AnimatorBool_Range.h"

#include "combat/StateSteps.h"

#include "platform/animation/Animator.h"

namespace game
{
void m_AnimatorBool_Range::OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& info, int)
{
    animator.SetBool(BoolName, StateSteps::Inside(Range, info.normalizedTime));
}

void m_AnimatorBool_Range::OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&, int)
{
    // Needed when the state is left inside the window.
    animator.SetBool(BoolName, false);
}
} // namespace game
