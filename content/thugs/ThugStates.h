#pragma once
// The street thugs' state graph, shared by every thug: patrol, reaction, chase, battle wandering,
// ready for attack, attack, death, and the remain-in-state marker every "stay" points at.
#include <memory>

namespace game
{
class AIState;
}

namespace content::thugs
{
struct ThugStates
{
    std::shared_ptr<game::AIState> remain, patrol, reaction, chase, battleWandering, readyForAttack, attack, death;
};

/// Built once; lives for the whole run.
const ThugStates& ThugStateGraph();
} // namespace content::thugs
