#pragma once
// The hero's combat component: opens a ground combo on foot and the air attack in flight; a
// press while jumping or falling starts nothing.
#include "combat/CombatMechanics.h"

namespace game
{
class CharacterController;

class PlayerCombatMechanics : public CombatMechanics
{
public:
    platform::Ref<CharacterController> _characterController;

    void Attack() override;
    void Start() override;
};
} // namespace game
