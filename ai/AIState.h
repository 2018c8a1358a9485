#pragma once
// One state of an enemy's state machine, shared by every enemy that uses it: runs its actions, then
// asks its transitions, every frame.
#include "ai/AIAction.h"
#include "ai/AICondition.h"
#include "ai/AITransition.h"
#include "core/ScriptableObject.h"

#include <memory>
#include <vector>

namespace game
{
class AIController;

class AIState : public ScriptableObject
{
public:
    // --- Editor values ---
    /// Run in order every update.
    std::vector<std::shared_ptr<AIAction>> Actions;
    /// Asked in order every update. Every transition is asked even after one has moved the
    /// enemy, so the last one that leaves decides where the enemy ends the frame.
    std::vector<AITransition> Transitions;

    AIState() = default;

    // --- Hooks ---
    /// Entered through AIController::TransitionToState (not for the start state).
    virtual void OnStateEnter(AIController& controller);
    virtual void OnStateExit(AIController& controller);
    /// One frame: actions, then transitions.
    virtual void UpdateState(AIController& controller);

protected:
    virtual void DoAction(AIController& controller);

private:
    void CheckTransition(AIController& controller);
};
} // namespace game
