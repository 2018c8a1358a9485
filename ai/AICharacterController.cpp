/*
 * Turns one movement vector per frame into rotation, animator parameters and rigid body velocity.
 * Move probes the ground and stores the local direction, forward amount and heading error;
 * OnAnimatorMove uses the stored direction and ground state to set the horizontal velocity. Start
 * has to run first, as it fetches the components both rely on.
 */
#include "ai/AICharacterController.h"

#include "ai/AIController.h"
#include "combat/CharacterHealth.h"
#include "combat/CombatMechanics.h"
#include "core/MevMethods.h"
#include "player/CharacterAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"

#include <cmath>

namespace game
{
using namespace platform;
namespace ParamId = CharacterAnimation::ParamId;

namespace
{
// [Units: degrees/s]
constexpr float kAirTurnSpeed = 500;
// [Units: s]
constexpr float kForwardDamping = 0.2f;
constexpr float kTurnDamping = 0.1f;
constexpr float kTurnDampingPerForward = 0.2f;
// How quickly a strafing enemy turns to face its target.
constexpr float kLockOnSmoothness = 5;
} // namespace

void AICharacterController::Start()
{
    m_Animator = GetComponent<Animator>();
    m_Rigidbody = GetComponent<Rigidbody>();
    AI = GetComponent<AIController>();
    m_CombatMechanics = GetComponent<CombatMechanics>();
    if (Rigidbody* rb = m_Rigidbody.Get())
    {
        rb->SetUseGravity(true);
        rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    }
    m_Transform = transform();
    // Without a grounder Move returns at once and m_IsGrounded keeps its default false, so
    // OnAnimatorMove sets no velocity either.
    if (!m_Grounder) Log::Error("There is No Grounder Assign To this Object");
}

void AICharacterController::Move(Vector3 move, bool)
{
    if (!m_Grounder) return;
    // Only longer vectors are shortened; a length of 0.5 stays 0.5 and means half input.
    if (math::Magnitude(move) > 1) move = glm::normalize(move);
    Dir = transform().InverseTransformDirection(move);
    m_IsGrounded = m_Grounder->Grounded(transform(), m_GroundCheckDistance, m_GroundCheckDistanceOffset,
                                        GroundMask, nullptr);
    m_ForwardAmount = Dir.z;
    // Zero is straight ahead and a move to the right gives about 1.57. A zero move also gives 0,
    // so an idle body does not turn.
    m_TurnAmount = std::atan2(Dir.x, Dir.z);

    ApplyExtraTurnRotation();
    UpdateAnimator();

    if (!m_IsGrounded)
    {
        // Dropping x and z keeps only the heading, so the body stands upright in the air;
        // normalizing restores a unit quaternion.
        Quaternion q = transform().Rotation();
        q.x = 0;
        q.z = 0;
        transform().SetRotation(glm::normalize(q));
    }
    if (Animator* animator = m_Animator.Get()) animator->SetApplyRootMotion(m_IsGrounded);
    if (Rigidbody* rb = m_Rigidbody.Get())
    {
        // On the ground the probe sets the height, not physics.
        if (m_IsGrounded)
            rb->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
        else
            rb->SetConstraints(rb->Constraints() & ~RigidbodyConstraints::FreezePositionY);
    }
}

void AICharacterController::ApplyExtraTurnRotation()
{
    // A locked-on enemy is turned toward its target by the root-motion hook instead.
    if (FreezeRotation || LockOn) return;
    // Half forward input gives 270 degrees/s with the default rates. That is multiplied by the
    // heading error in radians, so the turn slows as the body lines up. Backward input clamps to
    // the stationary rate.
    const float turnSpeed =
        m_IsGrounded ? math::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, math::Clamp01(m_ForwardAmount))
                     : kAirTurnSpeed;
    transform().Rotate({0, m_TurnAmount * turnSpeed * Time::DeltaTime(), 0});
}

void AICharacterController::UpdateAnimator()
{
    Animator* animator = m_Animator.Get();
    if (!animator) return;
    // Read after ApplyExtraTurnRotation has run, so a change of this flag affects turning from the
    // next move on.
    FreezeRotation = animator->GetBool(ParamId::FreezeRotation);
    Reaction = animator->GetBool(ParamId::Reaction);
    const float dt = Time::DeltaTime();
    animator->SetFloat(ParamId::Forward, Dir.z, kForwardDamping, dt);
    // Sideways damping grows with forward input, from 0.1 s standing still to 0.3 s at full
    // forward.
    animator->SetFloat(ParamId::Turn, Dir.x,
                       kTurnDamping + kTurnDampingPerForward * math::Clamp01(m_ForwardAmount), dt);
    animator->SetBool(ParamId::OnGround, m_IsGrounded);
}

// Converts the clip's displacement this frame into a velocity: 0.05 m in 0.02 s at speed 1 gives
// 2.5 m/s. The caller must ensure dt is above zero.
Vector3 AICharacterController::RootMotionVelocity(float speed, float dt) const
{
    const Animator* animator = m_Animator.Get();
    return animator ? animator->DeltaPosition() * speed / dt : Vector3(0);
}

void AICharacterController::OnAnimatorMove()
{
    const float dt = Time::DeltaTime();
    Rigidbody* rb = m_Rigidbody.Get();
    // In the air the current velocity is left to physics, and a zero frame time would divide by
    // zero below.
    if (!rb || !m_IsGrounded || dt <= 0) return;

    const AIController* ai = AI.Get();
    const CharacterHealth* health = ai ? ai->m_CharacterHealth.Get() : nullptr;
    // A stunned or reacting enemy moves as if free even while locked on, and is not turned toward
    // its target. When this is false, LockOn is set, so the strafing branch can dereference it.
    const bool free = !LockOn || (health && health->Stun) || (ai && ai->Reacting);
    Vector3 velocity;
    if (free)
        velocity = UseRootMotion ? RootMotionVelocity(MoveSpeed, dt)
                                 : transform().Forward() * MoveSpeed * m_ForwardAmount;
    else
    {
        velocity = UseRootMotionStraf ? RootMotionVelocity(StrafMoveSpeed, dt)
                                      : transform().Forward() * StrafMoveSpeed * Dir.z +
                                            transform().Right() * StrafMoveSpeed * Dir.x;
        MevMethods::LookAt(LockOn->Position(), transform(), kLockOnSmoothness);
    }
    // Attacks and hit reactions follow their clips, locked on or not.
    if (const CombatMechanics* combat = m_CombatMechanics.Get();
        combat && (combat->AttackMode || combat->DamageReceiving))
        velocity = RootMotionVelocity(MoveSpeed, dt);
    // The vertical part is kept from the rigid body, so only horizontal motion is overridden.
    rb->SetVelocity({velocity.x, rb->Velocity().y, velocity.z});
}

void AICharacterController::HUdElement(bool Status)
{
    if (GameObject* element = hudElement.Get()) element->SetActive(Status);
}
} // namespace game
