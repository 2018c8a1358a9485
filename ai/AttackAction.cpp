/*
 * Sets AttackInput on each run, and does nothing for an enemy without a combat component.
 */
#include "ai/AttackAction.h"

#include "ai/AIController.h"
#include "combat/CombatMechanics.h"

namespace game
{
void AttackAction::Act(AIController& controller)
{
    if (CombatMechanics* combat = controller.m_CombatMechains.Get()) combat->AttackInput = true;
}
} // namespace game
