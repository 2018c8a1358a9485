#include "ai/AttackCondition.h"

#include "ai/AIController.h"

namespace game
{
namespace
{
// Reach beyond the stopping distance. [Units: m]
constexpr float kStrikeReach = 0.5f;
} // namespace

bool AttackCondition::Condition(AIController& controller)
{
    return controller.DistanceToPlayer() <= controller.StoppingDistance + kStrikeReach &&
           !controller.Reacting && !controller.Guarding();
}
} // namespace game
