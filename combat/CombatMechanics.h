#pragma once
// The combat component every fighter carries: opens a combo on an attack request, turns toward
// the nearest opponent as an attack starts, drives the guard and mirrors the attack flags that
// health, AI and the hit box read. What happens inside an attack is the attack states' work.
#include "combat/CharacterType.h"
#include "combat/HitData.h"

#include "platform/runtime/Component.h"

#include <string>

namespace platform
{
class Animator;
}

namespace game
{
class HitBox;

class CombatMechanics : public platform::Component
{
public:
    // --- Editor values ---
    /// Set on the first frame by the subclass.
    CharacterType m_CharacterType = CharacterType::Player;
    platform::Ref<HitBox> m_HitBox;
    /// An attack is requested (the hero: pressed this frame; enemies: held by the AI).
    bool AttackInput = false;
    /// Requests nothing sets at run time; they keep their editor values.
    bool AirAttackInput = false;
    bool GuardInput = false;
    /// Attacks per combo.
    int ComboAttackCount = 3;
    /// Radius of the auto-look search. [Units: m]
    float EnemyAutoLookRadius = 5;
    /// What counts as an opponent for auto-look; must not hold the fighter's own colliders.
    int layerMask = 0;

    // --- Run-time state ---
    /// Copies of "AttackMode", "IsAttacking", "Guard" and "DamageReceiving", refreshed every step.
    bool AttackMode = false;
    bool isAttacking = false;
    bool Guarding = false;
    bool DamageReceiving = false;
    /// Attacks started in the current combo (advanced by the attack states, reset by the AI).
    int CurrentComboAttackCount = 0;
    platform::Ref<platform::Animator> m_Animator;
    /// The opponent chosen when the last attack started; empty when none was in range.
    platform::Ref<platform::Transform> m_CurrentEnemy;
    bool Isinit = false;

    // --- Operations ---
    /// One attack step: the hero's input calls it every frame, an enemy's AI every physics step.
    virtual void Attack();
    /// Auto-look, then a 0.1 s cross-fade to `AttackName`. Attack states chain through it too.
    virtual void DoAttack(const std::string& AttackName);
    /// Refreshes the flag copies from the animator.
    virtual void AnimatorHandler();
    /// Gives the hit box the record to deliver.
    void InitHitBox(const HitData& Data);
    /// Faces the nearest opponent within the radius (yaw only) and remembers it.
    void PlayerRotationTowardsEnemy();

    void Start() override;

protected:
    void SetGuard(bool guard);
};
} // namespace game
