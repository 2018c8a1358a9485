/*
 * Holds once the combo count reaches its limit, clearing the counters in the same call; a missing
 * combat component counts as done.
 */
#include "ai/AttackResetCondition.h"

#include "ai/AIController.h"
#include "combat/CombatMechanics.h"

namespace game
{
bool AttackResetCondition::Condition(AIController& controller)
{
    const CombatMechanics* combat = controller.m_CombatMechains.Get();
    if (combat && combat->CurrentComboAttackCount < combat->ComboAttackCount) return false;
    controller.ResetCombat();
    return true;
}
} // namespace game
