#pragma once
// Building blocks of every fighter's animation controller: combat's parameters, attack states on
// hand-keyed strikes with hit windows taken from the strike, and the guard, reaction and death
// states that every fighter shares.
#include "combat/HitData.h"
#include "content/characters/CombatClips.h"

#include <string>

namespace platform
{
class AnimatorController;
class AnimatorControllerLayer;
} // namespace platform

namespace game
{
class Attack;
class MultipleAttack;
} // namespace game

namespace content::combat
{
/// The record of a quick blow: a flinch, a short hit pause, a light shake; folds forward on death.
game::HitData LightBlow(float damage);
/// The record of a heavy blow: a knock-back, a longer hit pause, a strong shake; thrown back on death.
game::HitData HeavyBlow(float damage);

/// Adds the parameters combat reads and writes that `c` does not have yet.
void AddCombatParameters(platform::AnimatorController& c);

/// A single-hit attack state on `strike` that returns to `idle`; its hit window and recovery
/// follow the strike's timing.
game::Attack& AddAttackState(platform::AnimatorControllerLayer& layer, const std::string& name,
                             const characters::Strike& strike, const game::HitData& hit, const std::string& idle);
/// A multi-hit state on `strike`, one window per hit of the strike, each with its own record.
game::MultipleAttack& AddMultipleAttackState(platform::AnimatorControllerLayer& layer, const std::string& name,
                                             const characters::Strike& strike,
                                             const std::vector<game::HitData>& hits, const std::string& idle);

/// "Guard" (held while the "Guard" parameter is), "Guard_Hit", the hit reactions "Damage",
/// "KnockBack" and "KnockBack1", and two death states tagged "Dead" that "DeathStateID" picks
/// (0: onto the back, 1: onto the face).
void AddReactionStates(platform::AnimatorControllerLayer& layer, const std::string& idle);
} // namespace content::combat
