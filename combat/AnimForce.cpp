/*
 * Applies a push to the body while the state's normalised time is inside one window and holds the
 * FreezeRotation flag inside another. Entry looks up the body that the move and exit steps use.
 */
#include "combat/AnimForce.h"

#include "combat/CombatMechanics.h"
#include "combat/StateSteps.h"
#include "player/CharacterAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/runtime/GameObject.h"

namespace game
{
using namespace platform;
namespace ParamId = CharacterAnimation::ParamId;

void AnimForce::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int)
{
    m_CombatMechanics = animator.GetComponent<CombatMechanics>();
    m_Rigidbody = animator.GetComponent<Rigidbody>();
}

void AnimForce::OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int)
{
    FreezeRotation = StateSteps::Inside(FreezeRotationRange, info.normalizedTime);
    animator.SetBool(ParamId::FreezeRotation, FreezeRotation);
}

void AnimForce::OnStateMove(Animator&, const AnimatorStateInfo& info, int)
{
    const float t = info.normalizedTime;
    if (!StateSteps::Inside(Range, t)) return;
    // The curve is read at the state's own time, not at the progress through Range: a window from
    // 0.2 to 0.6 starts at curve(0.2).
    StateSteps::Push(m_Rigidbody.Get(), Direction, m_ForceMode, useCurve ? curve.Evaluate(t) : 1.0f);
}

void AnimForce::OnStateExit(Animator& animator, const AnimatorStateInfo&, int)
{
    // The state can be left inside the freeze window, when no further update would clear the flag.
    animator.SetBool(ParamId::FreezeRotation, false);
    if (AutoStop)
        if (Rigidbody* body = m_Rigidbody.Get()) body->SetVelocity(Vector3(0));
}
} // namespace game
