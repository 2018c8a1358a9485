/*
 * Marks the fighter as an enemy, the side HitBox::CanHit compares.
 */
#include "combat/EnemyCombatMechanics.h"

namespace game
{
void EnemyCombatMechanics::Start()
{
    CombatMechanics::Start();
    m_CharacterType = CharacterType::Enemy;
}
} // namespace game
