#pragma once
// A single-hit attack state: opens the hit box in its hit window, faces the opponent meanwhile,
// pushes the body, counts the combo and chains to the next attack on a late enough press.
#include "combat/HitData.h"
#include "core/MinMax.h"

#include "platform/animation/StateMachineBehaviour.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Math.h"

#include <string>

namespace game
{
class CombatMechanics;

class Attack : public platform::StateMachineBehaviour
{
public:
    // --- Editor values ---
    /// The hit window on normalised time. [Limit: 0-1]
    MinMax AttackRange{0, 1};
    /// Where "FreezeRotation" holds.
    MinMax FreezeRotationRange{0.1f, 0.85f};
    /// Chaining is possible once the normalised time exceeds this.
    float NextAttackTime = 0;
    /// The next attack of the combo; empty ends it.
    std::string NextAttack;
    /// Chained by the air-attack request.
    std::string NextAirAttack;
    /// What this attack delivers.
    HitData hitData;
    /// Stop the body when the state ends.
    bool AutoStop = true;
    /// The force window, mode and character-local direction.
    MinMax Range{0, 1};
    platform::ForceMode m_ForceMode = platform::ForceMode::Force;
    platform::Vector3 Direction{0};

    // --- Run-time state ---
    bool isAttacking = false;
    bool FreezeRotation = false;
    bool canNextAttack = false;
    bool canNextAttackAirAttack = false;
    /// Chained already in this entry.
    bool ToNext = false;
    platform::Ref<platform::Rigidbody> m_Rigidbody;
    platform::Ref<CombatMechanics> m_CombatMechanics;

    void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
    void OnStateMove(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;

private:
    void HitStep(platform::Animator& animator, float t);
    void ChainStep(float t);
};
} // namespace game
