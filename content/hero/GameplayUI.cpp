#include "content/hero/GameplayUI.h"

#include "content/quests/Hud.h"

namespace content::hero
{
void BuildGameplayUI()
{
    // The HUD carries the on-screen controls (ground and flight sets), the task list and the
    // panels, with the services that run them.
    BuildGameplayHud();
}
} // namespace content::hero
