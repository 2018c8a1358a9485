#include "ai/CaughtAction.h"

namespace game
{
void CaughtAction::Act(AIController&) {}
} // namespace game
