/*
 * Turns the hero's attack and guard input into a first attack or a guard stance. Follow-up attacks
 * in a combo are requested by the attack states themselves.
 */
#include "combat/PlayerCombatMechanics.h"

#include "player/CharacterAnimation.h"
#include "player/CharacterController.h"

#include "platform/runtime/GameObject.h"

namespace game
{
namespace State = CharacterAnimation::State;

void PlayerCombatMechanics::Start()
{
    CombatMechanics::Start();
    m_CharacterType = CharacterType::Player;
    _characterController = GetComponent<CharacterController>();
}

void PlayerCombatMechanics::Attack()
{
    if (!Isinit) return;
    AnimatorHandler();
    if (!AttackInput)
    {
        // Guard is held only while its input is down and no attack is running.
        SetGuard(GuardInput && !(AttackMode || isAttacking));
        return;
    }
    if (!(AttackMode || isAttacking || DamageReceiving || GuardInput))
    {
        const CharacterController* controller = _characterController.Get();
        const bool flying = controller && controller->Fly();
        const bool grounded = controller && controller->m_IsGrounded;
        // Flight is tested first and wins over ground contact. Without a controller both are false
        // and nothing starts.
        if (flying)
            DoAttack(std::string(State::Attack1A));
        else if (grounded)
            DoAttack(std::string(State::Attack1));
    }
    // Any attack press lowers the guard, whether or not an attack began.
    SetGuard(false);
}
} // namespace game
