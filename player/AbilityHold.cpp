/*
 * Keeps the ability active from press to release; a press with no uses left refills instead of
 * activating.
 */
#include "player/AbilityHold.h"

#include "platform/input/Input.h"

namespace game
{
void AbilityHold::CheckInput()
{
    UpdateAnimator();
    if (platform::Input::GetButtonDown(InputName) && !Activated)
    {
        if (HasAbility())
            Activate();
        else
            RewardReset();
    }
    if (platform::Input::GetButtonUp(InputName) && Activated) Deactivate();
}
} // namespace game
