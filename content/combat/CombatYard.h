#pragma once
// A developer scene with the training dummies: a guarding one and a striking one on a yard, seen
// from where a fighter would walk up to them.
namespace content::combat
{
/// Registers the scene "combat-yard" under `buildIndex`.
void RegisterCombatYard(int buildIndex);
} // namespace content::combat
