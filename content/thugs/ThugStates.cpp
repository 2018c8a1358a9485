#include "content/thugs/ThugStates.h"

#include "ai/AIState.h"
#include "ai/AttackAction.h"
#include "ai/AttackCondition.h"
#include "ai/AttackResetCondition.h"
#include "ai/BattleWanderingAction.h"
#include "ai/BattleWanderingCondition.h"
#include "ai/BattleWanderingReadingForAttackCondition.h"
#include "ai/BattleWanderingState.h"
#include "ai/ChaseAction.h"
#include "ai/ChaseCondition.h"
#include "ai/DeathCondition.h"
#include "ai/LookForPlayerCondition.h"
#include "ai/PatrolAction.h"
#include "ai/PlayerDeathCondition.h"
#include "ai/ReactionAction.h"

namespace content::thugs
{
namespace
{
// --- Tunables ---
/// A patrol strolls; a chase runs. [Limit: 0-1]
constexpr float kPatrolSpeed = 0.5f;
constexpr float kChaseSpeed = 1;
/// Circling is a shuffle, not a sprint. [Limit: 0-1]
constexpr float kWanderingSpeed = 0.6f;

ThugStates Build()
{
    ThugStates s;
    s.remain = std::make_shared<game::AIState>();
    s.patrol = std::make_shared<game::AIState>();
    s.reaction = std::make_shared<game::AIState>();
    s.chase = std::make_shared<game::AIState>();
    s.battleWandering = std::make_shared<game::BattleWanderingState>();
    s.readyForAttack = std::make_shared<game::AIState>();
    s.attack = std::make_shared<game::AIState>();
    s.death = std::make_shared<game::AIState>();

    auto patrol = std::make_shared<game::PatrolAction>();
    patrol->PatrolSpeed = kPatrolSpeed;
    auto chase = std::make_shared<game::ChaseAction>();
    chase->ChaseSpeed = kChaseSpeed;
    auto wander = std::make_shared<game::BattleWanderingAction>();
    wander->wanderingSpeed = kWanderingSpeed;
    // The detect states play from the sight condition; the reaction shows the alert marker.
    auto alert = std::make_shared<game::ReactionAction>();

    auto sees = std::make_shared<game::LookForPlayerCondition>();
    auto inChase = std::make_shared<game::ChaseCondition>();
    auto inBattle = std::make_shared<game::BattleWanderingCondition>();
    auto ready = std::make_shared<game::BattleWanderingReadingForAttackCondition>();
    auto inReach = std::make_shared<game::AttackCondition>();
    auto comboDone = std::make_shared<game::AttackResetCondition>();
    auto dead = std::make_shared<game::DeathCondition>();
    auto heroDead = std::make_shared<game::PlayerDeathCondition>();

    // Every transition of a state is asked each frame and the last one that leaves wins, so
    // the hero's death and then the thug's own come last: nothing can take a dead thug out of
    // his death.
    const auto stay = s.remain;
    const game::AITransition toDeath{dead, s.death, stay};
    const game::AITransition heroDown{heroDead, s.patrol, stay};

    s.patrol->Actions = {patrol};
    s.patrol->Transitions = {{sees, s.reaction, stay}, toDeath};

    s.reaction->Actions = {alert};
    s.reaction->Transitions = {{inChase, s.chase, s.patrol}, toDeath};

    s.chase->Actions = {chase};
    s.chase->Transitions = {{inChase, stay, s.patrol}, {inBattle, s.battleWandering, stay}, heroDown, toDeath};

    s.battleWandering->Actions = {wander};
    s.battleWandering->Transitions = {{inBattle, stay, s.chase}, {ready, s.readyForAttack, stay}, heroDown, toDeath};

    // Ready: the alert pops up again and the thug runs in, locked on, until he is in reach.
    s.readyForAttack->Actions = {alert, chase};
    s.readyForAttack->Transitions = {{inChase, stay, s.patrol}, {inReach, s.attack, stay}, heroDown, toDeath};

    s.attack->Actions = {std::make_shared<game::AttackAction>()};
    s.attack->Transitions = {{comboDone, s.battleWandering, stay}, heroDown, toDeath};
    return s;
}
} // namespace

const ThugStates& ThugStateGraph()
{
    static const ThugStates states = Build();
    return states;
}
} // namespace content::thugs
