#pragma once
#include "ai/AIAction.h"

namespace game
{
/// Does nothing; for states that only wait on their transitions.
class CaughtAction : public AIAction
{
public:
    void Act(AIController& controller) override;
};
} // namespace game
