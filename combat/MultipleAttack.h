#pragma once
// A state with several hit windows (a flurry finisher): each window hands its own record to the
// hit box as it opens; chaining waits for the last window and repeats while the input is held.
#include "combat/AttackData.h"

#include "platform/animation/StateMachineBehaviour.h"
#include "platform/physics/Rigidbody.h"

#include <string>
#include <vector>

namespace game
{
class CombatMechanics;

class MultipleAttack : public platform::StateMachineBehaviour
{
public:
    // --- Editor values ---
    std::string NextLightAttack;
    std::string NextAirAttack;
    /// The windows, in time order.
    std::vector<AttackData> m_AttackData;

    // --- Run-time state ---
    bool isAttacking = false;
    bool FreezeRotation = false;
    platform::Ref<CombatMechanics> m_combat;
    platform::Ref<platform::Rigidbody> m_Rigidbody;
    /// The current window.
    int m_AttackDataindex = 0;

    /// The recover time window `data` delivers: its own length plus its configured recover time.
    static float RecoverTimeOf(const AttackData& data);

    void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
    void OnStateMove(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;

private:
    void StartWindow(size_t index);
    void HitStep(platform::Animator& animator, float t);
    void ChainStep(float t);
};
} // namespace game
