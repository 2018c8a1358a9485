/*
 * Reads the enemy's own Death flag; an enemy without a health component doesn't count as dead.
 */
#include "ai/DeathCondition.h"

#include "ai/AIController.h"
#include "combat/CharacterHealth.h"

namespace game
{
bool DeathCondition::Condition(AIController& controller)
{
    const CharacterHealth* health = controller.m_CharacterHealth.Get();
    return health && health->Death;
}
} // namespace game
