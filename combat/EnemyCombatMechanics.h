#pragma once
// A thug's combat component: the base attack step, driven by the AI every physics step.
#include "combat/CombatMechanics.h"

namespace game
{
class EnemyCombatMechanics : public CombatMechanics
{
public:
    void Start() override;
};
} // namespace game
