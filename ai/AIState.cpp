/*
 * Runs one frame of an enemy's state: actions first, so the conditions judge what those actions
 * just set, then the transitions, whose chosen targets go to the controller. No per-enemy data is
 * kept here.
 */
#include "ai/AIState.h"

#include "ai/AIController.h"
#include "core/Mev_Log.h"

namespace game
{
void AIState::OnStateEnter(AIController& controller)
{
    Mev_Log::LogEvent(&controller, "OnStateEnter");
}

void AIState::OnStateExit(AIController& controller)
{
    Mev_Log::LogEvent(&controller, "OnStateExit");
}

void AIState::UpdateState(AIController& controller)
{
    DoAction(controller);
    CheckTransition(controller);
}

void AIState::DoAction(AIController& controller)
{
    for (const std::shared_ptr<AIAction>& action : Actions)
        action->Act(controller);
}

void AIState::CheckTransition(AIController& controller)
{
    for (const AITransition& transition : Transitions)
    {
        const bool result = transition.Condition->Condition(controller);
        // An expired target locks to null, which the controller takes as staying.
        controller.TransitionToState((result ? transition.TrueState : transition.FalseState).lock());
    }
}
} // namespace game
