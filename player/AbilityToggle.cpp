/*
 * Turns a press into one of three calls; an empty count is tested before the active state and
 * wins.
 */
#include "player/AbilityToggle.h"

#include "platform/input/Input.h"

namespace game
{
void AbilityToggle::CheckInput()
{
    UpdateAnimator();
    IsInput = platform::Input::GetButtonDown(InputName);
    if (!IsInput) return;
    if (!HasAbility())
        RewardReset();
    else if (Activated)
        Deactivate();
    else
        Activate();
}
} // namespace game
