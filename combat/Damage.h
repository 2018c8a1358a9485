#pragma once
// A hit-reaction state: marks the part of the reaction in which the character counts as
// receiving damage, freezes its turning for a window and pushes it (usually back).
#include "core/MinMax.h"

#include "platform/animation/StateMachineBehaviour.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Math.h"

namespace game
{
class CombatMechanics;

class Damage : public platform::StateMachineBehaviour
{
public:
    // --- Editor values ---
    /// Where "DamageReceiving" holds. [Limit: 0-1]
    MinMax DamageRange{0, 1};
    MinMax FreezeRotationRange{0, 0.85f};
    /// The force window, mode and character-local direction.
    MinMax Range{0, 1};
    platform::ForceMode m_ForceMode = platform::ForceMode::Force;
    platform::Vector3 Direction{0};

    // --- Run-time state ---
    bool DamageReceiving = false;
    bool FreezeRotation = false;
    platform::Ref<platform::Rigidbody> m_Rigidbody;
    platform::Ref<CombatMechanics> m_CombatMechanics;

    void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
    void OnStateMove(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& info, int layer) override;
};
} // namespace game
