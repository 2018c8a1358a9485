/*
 * Each setter changes the caller's own record and returns a reference to it, so chained calls
 * build up one object without copying it.
 */
#include "combat/HitDataExtensions.h"

namespace game
{
HitData& HitDataExtensions::WithDamage(HitData& data, float damage)
{
    data.Damage = damage;
    return data;
}

HitData& HitDataExtensions::WithEnemy(HitData& data, platform::Animator* enemy)
{
    data.Enemy = enemy;
    return data;
}

HitData& HitDataExtensions::WithDamageAnimation(HitData& data, std::vector<std::string> damageAnim)
{
    // Taken by value and moved, so a temporary list is not copied.
    data.DamageAnimation = std::move(damageAnim);
    return data;
}
} // namespace game
