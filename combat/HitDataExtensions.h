#pragma once
// Chainable setters on a hit record: each sets one field and returns the same record.
#include "combat/HitData.h"

#include <string>
#include <vector>

namespace game
{
class HitDataExtensions
{
public:
    static HitData& WithDamage(HitData& data, float damage);
    static HitData& WithEnemy(HitData& data, platform::Animator* enemy);
    static HitData& WithDamageAnimation(HitData& data, std::vector<std::string> damageAnim);
};
} // namespace game
