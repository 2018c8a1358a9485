#pragma once
#include <memory>

namespace game
{
class AICondition;
class AIState;

/// One way out of a state: the condition picks which of the two targets the enemy moves to. A
/// target that means "stay" is the controller's RemainInState asset. Targets are held weakly
/// because state graphs loop back on themselves; whoever builds a graph keeps its states alive.
struct AITransition
{
    std::shared_ptr<AICondition> Condition;
    std::weak_ptr<AIState> TrueState;
    std::weak_ptr<AIState> FalseState;
};
} // namespace game
