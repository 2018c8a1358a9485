/*
 * Switches the HUD button off at start; Ability::Init switches it on.
 */
#include "player/AbilityButton.h"

#include "platform/runtime/GameObject.h"

namespace game
{
void AbilityButton::Start() { gameObject().SetActive(false); }
} // namespace game
