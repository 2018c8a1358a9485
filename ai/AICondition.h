#pragma once
// A question a state's transition asks about an enemy. Shared by every enemy like the actions;
// some conditions change the controller or its animator while they are asked, and those side
// effects belong to them.
#include "core/ScriptableObject.h"

namespace game
{
class AIController;

class AICondition : public ScriptableObject
{
public:
    virtual bool Condition(AIController& controller) = 0;
};
} // namespace game
