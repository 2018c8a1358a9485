#include "player/CharacterController.h"

#include "player/CharacterAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

#include <cmath>

namespace game
{
using namespace platform;
namespace Param = CharacterAnimation::Param;
namespace State = CharacterAnimation::State;

namespace
{
// Below this forward amount the hero walks.
constexpr float kRunThreshold = 0.75f;
constexpr float kAnimatorDamping = 0.1f;
constexpr float kJumpCrossFade = 0.1f;
constexpr float kAirTurnSpeed = 50;
// While rising, the ground rays only reach this far around the feet.
constexpr float kRisingGroundCheck = 0.01f;
// The capsule in flight.
constexpr float kFlyCapsuleHeight = 2;
constexpr float kFlyCapsuleRadius = 0.8f;
constexpr float kFlyCapsuleCenterHeight = 0;

Vector3 Horizontal(const Vector3& v) { return {v.x, 0, v.z}; }
} // namespace

void CharacterController::Awake()
{
    m_Animator = GetComponent<Animator>();
    m_Rigidbody = GetComponent<Rigidbody>();
    m_Capsule = GetComponent<CapsuleCollider>();

    if (Rigidbody* rb = m_Rigidbody.Get())
    {
        rb->SetUseGravity(true);
        rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    }

    m_OrigGroundCheckDistance = m_GroundCheckDistance;
    m_OrigGroundCheckOffsetDistance = m_GroundCheckDistanceOffset;
    if (const CapsuleCollider* c = m_Capsule.Get())
    {
        m_CapsuleCenterHeight = c->Center().y;
        m_CapsuleHeight = c->Height();
        m_CapsuleRadius = c->Radius();
    }

    if (ParticleSystem* splash = waterParticle.Get()) splash->gameObject().SetActive(false);
    if (!m_Grounder) Log::Error("There is No Grounder Assign To this Object");
}

void CharacterController::Move(Vector3 move, bool jump, bool boost)
{
    Animator* animator = m_Animator.Get();
    Rigidbody* rb = m_Rigidbody.Get();
    // Attacks need every frame of their clips; the rest of the time the body's step drives them.
    if (animator) animator->SetUpdateMode(_attackmode ? AnimatorUpdateMode::Normal : AnimatorUpdateMode::AnimatePhysics);
    if (rb) rb->SetMass(_attackmode ? 1.0f : 0.02f);

    if (!m_Grounder) return;

    if (Interacting) move = Vector3(0);
    if (glm::length(move) > 1) move = glm::normalize(move);

    m_Direction = transform().InverseTransformDirection(move);

    if (!Fly())
        m_IsGrounded =
            m_Grounder->Grounded(transform(), m_GroundCheckDistance, m_GroundCheckDistanceOffset, GroundMask, this);

    SetBoost(boost);
    ScaleCapsule();

    if (m_IsGrounded)
        HandleGroundedMovement(jump);
    else
        HandleAirborneMovement();

    m_ForwardAmount = m_Direction.z;
    m_RunAmount = 100 * math::Clamp01(m_Direction.z);
    m_TurnAmount = std::atan2(m_Direction.x, m_Direction.z);

    ApplyExtraTurnRotation();
    UpdateAnimator();
    UpdateConstraints();
    if (!Fly()) ClampRotation();
}

void CharacterController::HandleGroundedMovement(bool jump)
{
    if (!jump || !m_IsGrounded || Fly()) return;
    Animator* animator = m_Animator.Get();
    Rigidbody* rb = m_Rigidbody.Get();
    if (animator) animator->CrossFadeInFixedTime(State::Jump, kJumpCrossFade);
    // The very next check must not find the ground the hero is leaving.
    m_GroundCheckDistance = 0;
    m_GroundCheckDistanceOffset = 0;
    if (rb)
    {
        rb->SetConstraints(rb->Constraints() & ~RigidbodyConstraints::FreezePositionY);
        const Vector3 v = rb->Velocity();
        rb->SetVelocity({v.x, m_JumpPower, v.z});
    }
    m_IsGrounded = false;
    if (animator) animator->SetApplyRootMotion(false);
}

void CharacterController::HandleAirborneMovement()
{
    Rigidbody* rb = m_Rigidbody.Get();
    if (!rb) return;
    // An acceleration, so the total pull is the multiple of gravity whatever the body's mass.
    // Only in physics steps: with the controls off Move also runs every frame, and the pull
    // must not grow with the frame rate.
    if (Time::InFixedTimeStep())
    {
        const Vector3 g = Physics::Gravity();
        rb->AddForce(g * m_GravityMultiplier - g, ForceMode::Acceleration);
    }
    if (rb->Velocity().y < 0)
    {
        m_GroundCheckDistance = m_OrigGroundCheckDistance;
        m_GroundCheckDistanceOffset = m_OrigGroundCheckOffsetDistance;
    }
    else
    {
        m_GroundCheckDistance = kRisingGroundCheck;
        m_GroundCheckDistanceOffset = kRisingGroundCheck;
    }
}

void CharacterController::ApplyExtraTurnRotation()
{
    if (FreezeRotation || Fly()) return;
    const float turnSpeed = m_IsGrounded
                                ? math::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, math::Clamp01(m_ForwardAmount))
                                : kAirTurnSpeed;
    transform().Rotate({0, m_TurnAmount * turnSpeed * Time::DeltaTime(), 0});
}

void CharacterController::UpdateAnimator()
{
    Animator* animator = m_Animator.Get();
    if (!animator) return;
    m_Jumping = animator->GetBool(Param::Jumping);
    Interacting = animator->GetBool(Param::Interacting);
    FreezeRotation = animator->GetBool(Param::FreezeRotation);
    _boostStartAnim = animator->GetBool(Param::BoostStart);
    _stopMove = animator->GetBool(Param::StopMove);
    _attackmode = animator->GetBool(Param::AttackMode);
    _damageReceiving = animator->GetBool(Param::DamageReceiving);
    _superHeroLanding = animator->GetBool(Param::SuperHeroLanding);
    _reaction = animator->GetBool(Param::Reaction);

    const float dt = Time::DeltaTime();
    const Rigidbody* rb = m_Rigidbody.Get();
    animator->SetFloat(Param::Forward, Boost() ? 1.0f : m_Direction.z, kAnimatorDamping, dt);
    animator->SetFloat(Param::Turn, Boost() ? 0.0f : m_Direction.x, kAnimatorDamping, dt);
    animator->SetFloat(Param::FlyUp, Boost() ? 0.0f : m_FlyUp, kAnimatorDamping, dt);
    animator->SetBool(Param::OnGround, m_IsGrounded);
    animator->SetFloat(Param::JumpHeight, m_IsGrounded || !rb ? 0.0f : rb->Velocity().y, kAnimatorDamping, dt);
    animator->SetFloat(Param::JumpForward, m_ForwardAmount, kAnimatorDamping, dt);
    animator->SetBool(Param::IsFlying, Fly());

    if (m_Jumping && m_IsGrounded && !Fly() &&
        !animator->GetCurrentAnimatorStateInfo(CharacterAnimation::kBaseLayer).IsName(State::Land))
        animator->CrossFadeInFixedTime(State::Land, kJumpCrossFade);
}

void CharacterController::ScaleCapsule()
{
    CapsuleCollider* c = m_Capsule.Get();
    if (!c) return;
    const Vector3 center = c->Center();
    if (Fly())
    {
        c->SetHeight(kFlyCapsuleHeight);
        c->SetRadius(kFlyCapsuleRadius);
        c->SetCenter({center.x, kFlyCapsuleCenterHeight, center.z});
    }
    else
    {
        c->SetHeight(m_CapsuleHeight);
        c->SetRadius(m_CapsuleRadius);
        c->SetCenter({center.x, m_CapsuleCenterHeight, center.z});
    }
}

void CharacterController::UpdateConstraints()
{
    Rigidbody* rb = m_Rigidbody.Get();
    if (!rb) return;
    // On the ground the ground check sets the height, not physics.
    if (m_IsGrounded && !Fly())
        rb->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    else
        rb->SetConstraints(rb->Constraints() & ~RigidbodyConstraints::FreezePositionY);
}

void CharacterController::ClampRotation()
{
    Quaternion q = transform().Rotation();
    q.x = 0;
    q.z = 0;
    transform().SetRotation(glm::normalize(q));
}

Vector3 CharacterController::RootMotionVelocity(float dt) const
{
    const Animator* animator = m_Animator.Get();
    if (!animator) return Vector3(0);
    return Horizontal(animator->DeltaPosition() * m_MoveSpeedMultiplier / dt);
}

void CharacterController::OnAnimatorMove()
{
    Rigidbody* rb = m_Rigidbody.Get();
    if (!rb) return;
    const float dt = Time::DeltaTime();
    const Vector3 current = rb->Velocity();
    Vector3 v;
    if (m_IsGrounded && !m_Jumping && dt > 0)
    {
        // Flight writes its own velocity.
        if (Fly()) return;
        Vector3 horizontal;
        if (UseRootMotion || _attackmode)
            horizontal = RootMotionVelocity(dt);
        else
        {
            const float speed = m_ForwardAmount < kRunThreshold
                                    ? m_WalkMovementSpeed
                                    : math::Lerp(m_RunMovementSpeed.Min(), m_RunMovementSpeed.Max(),
                                                 math::Clamp01(m_RunAmount));
            horizontal = Horizontal(transform().Forward()) * m_ForwardAmount * speed;
        }
        if (_damageReceiving) horizontal = RootMotionVelocity(dt);
        v = {horizontal.x, current.y, horizontal.z};
        if (_boostStartAnim || _stopMove) v = Vector3(0);
    }
    else
    {
        // Added on every callback, without a time factor.
        v = current + Horizontal(transform().Forward()) * m_ForwardAmount * m_AirMovementSpeed;
    }
    rb->SetVelocity(v);
}
} // namespace game
