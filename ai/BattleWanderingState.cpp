/*
 * Moves the wandering marker to the enemy on entry, so a marker left from an earlier visit can't
 * draw it away.
 */
#include "ai/BattleWanderingState.h"

#include "ai/AIController.h"

#include "platform/runtime/Transform.h"

namespace game
{
void BattleWanderingState::OnStateEnter(AIController& controller)
{
    AIState::OnStateEnter(controller);
    if (platform::Transform* goal = controller.Wanderingtarget.Get())
        goal->SetPosition(controller.transform().Position());
}
} // namespace game
