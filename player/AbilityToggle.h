#pragma once
// An ability a press switches on and the next press off. With no uses left the press refills
// instead, so a toggle whose last use is running cannot be switched off by its button.
#include "player/Ability.h"

namespace game
{
class AbilityToggle : public Ability
{
public:
    /// The press of this frame.
    bool IsInput = false;

    void CheckInput() override;
};
} // namespace game
