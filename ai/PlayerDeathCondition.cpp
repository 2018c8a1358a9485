/*
 * Reads the hero's Death flag through the controller; while his health component is unknown, it
 * doesn't hold.
 */
#include "ai/PlayerDeathCondition.h"

#include "ai/AIController.h"
#include "combat/CharacterHealth.h"

namespace game
{
bool PlayerDeathCondition::Condition(AIController& controller)
{
    const CharacterHealth* health = controller.m_PlayerHealth.Get();
    return health && health->Death;
}
} // namespace game
