#pragma once
// Anything a hit can hurt: fighters' health, and whatever else content makes breakable.
#include "combat/HitData.h"

namespace game
{
class IDamageAble
{
public:
    virtual ~IDamageAble() = default;
    virtual bool IsDead() const = 0;
    /// A hit arrives.
    virtual void Damage(const HitData& Data) = 0;
};
} // namespace game
