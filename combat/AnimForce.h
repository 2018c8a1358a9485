#pragma once
// Pushes the body during a window of any state (a dash, a lunge), optionally shaped by a curve,
// and freezes turning for another window.
#include "core/MinMax.h"

#include "platform/animation/AnimationCurve.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Math.h"

namespace game
{
class CombatMechanics;

class AnimForce : public platform::StateMachineBehaviour
{
public:
    // --- Editor values ---
    bool AutoStop = true;
    MinMax FreezeRotationRange{0, 0.85f};
    MinMax Range{0, 1};
    platform::ForceMode m_ForceMode = platform::ForceMode::Force;
    /// Character-local.
    platform::Vector3 Direction{0};
    /// Scale the force by `curve` at the normalised time.
    bool useCurve = false;
    platform::AnimationCurve curve;

    // --- Run-time state ---
    bool FreezeRotation = false;
    platform::Ref<platform::Rigidbody> m_Rigidbody;
    platform::Ref<CombatMechanics> m_CombatMechanics;

    void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
    void OnStateMove(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
};
} // namespace game
