#pragma once
// What turns a character into a fighter in every template: a hit box on the chest bone sized to
// the strikes in front of it, a hurt box over the body on the "HurtBox" layer, a body layer of its
// side, auto-look at the other side, a voice, hit and block sounds and hit sparks.
namespace game
{
class CharacterHealth;
class CombatMechanics;
} // namespace game

namespace platform
{
class GameObject;
}

namespace content::combat
{
/// Physics layers of the two sides' bodies.
int PlayerBodyLayer();
int EnemyBodyLayer();

/// Rigs `fighter` (a character root with an animator, body, capsule, `combat` and `health`)
/// and puts its body on `bodyLayer`; auto-look sees only `opponentLayer`.
void RigFighter(platform::GameObject& fighter, game::CombatMechanics& combat, game::CharacterHealth& health,
                int bodyLayer, int opponentLayer);
} // namespace content::combat
