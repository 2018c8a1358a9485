#pragma once
// Something a state does for an enemy every frame. One asset serves every enemy whose state lists
// it, so an action keeps nothing per enemy: all of that lives in the controller it is given.
#include "core/ScriptableObject.h"

namespace game
{
class AIController;

class AIAction : public ScriptableObject
{
public:
    /// One frame of the action for `controller`'s enemy.
    virtual void Act(AIController& controller) = 0;
};
} // namespace game
