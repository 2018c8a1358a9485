#pragma once
// The hero's side of close combat: his attack, guard, reaction and death states, and the
// components that make his template a fighter.
namespace platform
{
class AnimatorController;
class GameObject;
} // namespace platform

namespace content::hero
{
/// A three-hit ground combo ("Attack1" jab, "Attack2" hook, "Attack3" hammer fist) into a
/// flurry finisher, guard, reactions and deaths, returning to `idle`; "Attack1A" in flight,
/// returning to `flyIdle`.
void AddHeroCombatStates(platform::AnimatorController& controller, const char* idle, const char* flyIdle);
/// Combat component, health on the HUD's bar, hit and hurt boxes, voice and sparks.
void AddHeroCombat(platform::GameObject& hero);
} // namespace content::hero
