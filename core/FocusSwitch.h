#pragma once
// Takes and gives back the player's focus (controls and HUD fade, control is off): the in-game HUD
// implements it, flow and quests switch it.
#include "core/Singleton.h"

namespace game
{
class FocusSwitch : public ServiceInterface<FocusSwitch>
{
public:
    virtual ~FocusSwitch() = default;
    /// Takes (true) or gives back (false) the focus; `questUiFocus` makes the task list follow.
    virtual void Focus(bool focus, bool questUiFocus) = 0;
};
} // namespace game
