#pragma once
// Crowds of real street thugs for the gameplay benchmarks: the game's own thug templates, spawned
// on the streets around the hero and sent after him, and a hero they cannot kill.
#include "platform/runtime/Math.h"
#include "platform/runtime/Object.h"

#include <random>
#include <vector>

namespace platform
{
class Transform;
}
namespace game
{
class AIController;
class CharacterController;
} // namespace game

namespace bench
{
/// `count` thugs (the three templates in turn) on streets 5 to 14 m from `hero`, chasing him.
std::vector<platform::Ref<game::AIController>> SpawnThugCrowd(int count, const platform::Transform& hero,
                                                              std::mt19937& rng);
/// Thugs of the crowd that have moved more than a few metres or are in the fight around the hero.
int ThugsOnTheMove(const std::vector<platform::Ref<game::AIController>>& crowd,
                   const std::vector<platform::Vector3>& start, const platform::Transform& hero);
/// Keeps the hero on his feet whatever the crowd does to him.
void MakeUndying(game::CharacterController& hero);
} // namespace bench
