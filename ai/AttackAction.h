#pragma once
#include "ai/AIAction.h"

namespace game
{
/// Keeps asking the combat component for an attack.
class AttackAction : public AIAction
{
public:
    void Act(AIController& controller) override;
};
} // namespace game
