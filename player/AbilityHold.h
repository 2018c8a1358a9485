#pragma once
// An ability that is active while its button is held.
#include "player/Ability.h"

namespace game
{
class AbilityHold : public Ability
{
public:
    void CheckInput() override;
};
} // namespace game
