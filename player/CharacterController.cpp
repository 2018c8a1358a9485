/*
 * Turns a wanted direction and the jump and boost flags into walking, jumping, flying and diving
 * for a physics-driven hero. Move does the work of a step in a fixed order: it finds the ground,
 * handles boost and jump, turns the hero, runs flight and then trades values with the animator.
 * OnAnimatorMove later sets the body's velocity from the amounts and flags that Move left behind.
 * Flags read from the animator near the end of one Move therefore steer the start of the next. In
 * flight m_IsGrounded is held true, so the grounded paths also carry flying. A fast dive ends in a
 * landing whose shockwave runs on as a coroutine after the step.
 */
#include "player/CharacterController.h"

#include "combat/HitData.h"
#include "combat/IDamageAble.h"
#include "core/EventManager.h"
#include "core/Mev_Analytics.h"
#include "player/CameraManager.h"
#include "player/CharacterAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Collider.h"
#include "platform/render/Debug.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

#include <array>
#include <cmath>

namespace game
{
using namespace platform;
namespace ParamId = CharacterAnimation::ParamId;
namespace State = CharacterAnimation::State;

namespace
{
// Below this forward amount the hero walks.
constexpr float kRunThreshold = 0.75f;
constexpr float kAnimatorDamping = 0.1f;
constexpr float kJumpCrossFade = 0.1f;
// Per second and per radian of heading error: a move straight to the side (1.57) turns an airborne
// hero by about 78 a second.
constexpr float kAirTurnSpeed = 50;
// While rising, the ground rays only reach this far around the feet.
constexpr float kRisingGroundCheck = 0.01f;
// The capsule in flight.
constexpr float kFlyCapsuleHeight = 2;
constexpr float kFlyCapsuleRadius = 0.8f;
constexpr float kFlyCapsuleCenterHeight = 0;
constexpr float kFlyCrossFade = 0.1f;
// A dive lands when a surface is this close below and both speeds exceed their bounds.
constexpr float kLandingRay = 2.5f;
constexpr float kLandingSpeed = 10;
constexpr float kLandingFallSpeed = -10;
// Trails show above this forward amount.
constexpr float kTrailForward = 0.7f;
// The manual dodge needs this much heading error or vertical input.
constexpr float kManualDodge = 0.75f;
// Dodge rays: 10 m ahead from 3 m behind the hero, the side ones 5 m out.
constexpr float kDodgeRay = 10;
// The start behind the hero uses up part of the ray, so 10 m of ray reach only 7 m ahead of him.
constexpr float kDodgeBack = -3;
constexpr float kDodgeSide = 5;
// Plain flight takes the boost speed above this forward amount.
constexpr float kFastFly = 0.5f;
// The landing shockwave.
constexpr float kImpactRadius = 15;
constexpr float kImpactDamage = 25;
constexpr float kImpactShake = 7;
// Waited twice by GroundImpactEffect: before the blow, and again before the dust is let go.
constexpr double kImpactDelayMs = 100;
constexpr Vector3 kImpactLocal{0, 0.1f, 0};
// A quarter turn about x, which points the effect's forward axis straight up.
constexpr Vector3 kImpactEuler{-90, 0, 0};
constexpr Color kRayHit{1, 0.2f, 0.2f, 1};
constexpr Color kRayMiss{0.2f, 1, 0.2f, 1};

Vector3 Horizontal(const Vector3& v) { return {v.x, 0, v.z}; }
} // namespace

// Remembers the values that jumping and flight overwrite, so both can be undone later.
void CharacterController::Awake()
{
    m_Animator = GetComponent<Animator>();
    m_Rigidbody = GetComponent<Rigidbody>();
    m_Capsule = GetComponent<CapsuleCollider>();
    m_OwnHealth = GetComponent<IDamageAble>();

    if (Rigidbody* rb = m_Rigidbody.Get())
    {
        rb->SetUseGravity(true);
        // Collisions cannot spin the hero; his turns are written to the transform by the methods
        // below.
        rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    }

    // A jump sets the working distances to zero, and HandleAirborneMovement copies these originals
    // back once he falls.
    m_OrigGroundCheckDistance = m_GroundCheckDistance;
    m_OrigGroundCheckOffsetDistance = m_GroundCheckDistanceOffset;
    if (const CapsuleCollider* c = m_Capsule.Get())
    {
        m_CapsuleCenterHeight = c->Center().y;
        m_CapsuleHeight = c->Height();
        m_CapsuleRadius = c->Radius();
    }

    // Stays hidden until FlyGroundCheck finds water below.
    if (ParticleSystem* splash = waterParticle.Get()) splash->gameObject().SetActive(false);
    if (!m_Grounder) Log::Error("There is No Grounder Assign To this Object");
}

// Runs one step of movement. The order matters: the ground result picks the movement branch, the
// amounts feed turning and flight, and flight settles m_IsGrounded before the animator and the
// constraints read it.
void CharacterController::Move(Vector3 move, bool jump, bool boost)
{
    Animator* animator = m_Animator.Get();
    Rigidbody* rb = m_Rigidbody.Get();
    // Attacks need every frame of their clips; the rest of the time the body's step drives them.
    if (animator) animator->SetUpdateMode(_attackmode ? AnimatorUpdateMode::Normal : AnimatorUpdateMode::AnimatePhysics);
    // Mass counts when bodies push each other. The velocities set here and the extra pull, applied
    // as an acceleration, do not depend on it.
    if (rb) rb->SetMass(_attackmode ? 1.0f : 0.02f);

    if (!m_Grounder) return;

    if (Interacting) move = Vector3(0);
    // Caps diagonal input without touching weaker input: (1, 0, 1) has length 1.41 and becomes
    // (0.71, 0, 0.71), while (0.3, 0, 0) stays as it is.
    if (glm::length(move) > 1) move = glm::normalize(move);

    // From here on the direction is in the hero's own axes: z is ahead of him and x is to his
    // right.
    m_Direction = transform().InverseTransformDirection(move);

    // Skipped in flight, where HandleFlight keeps the flag true; a real check high above the
    // ground would clear it and cut off the flight branches.
    if (!Fly())
        m_IsGrounded =
            m_Grounder->Grounded(transform(), m_GroundCheckDistance, m_GroundCheckDistanceOffset, GroundMask, this);

    // Comes before the movement branch, because the manual dodge there asks whether boost is on.
    HandleBoost(boost);
    ScaleCapsule();

    if (m_IsGrounded)
        HandleGroundedMovement(jump);
    else
        HandleAirborneMovement();

    m_ForwardAmount = m_Direction.z;
    m_RunAmount = 100 * math::Clamp01(m_Direction.z);
    // The angle to the wanted direction in radians: 0 is ahead, 1.57 right, -1.57 left, and about
    // 3.14 straight behind.
    m_TurnAmount = std::atan2(m_Direction.x, m_Direction.z);
    m_FlyAmount = m_Direction.z;

    ApplyExtraTurnRotation();
    HandleFlight();
    UpdateAnimator();
    UpdateConstraints();
    // Flight may leave the hero pitched or rolled; on foot only his yaw is kept.
    if (!Fly()) ClampRotation();
}

// A jump press means two things: a dodge in boosted flight, or a real jump from the ground. In
// plain flight it does nothing.
void CharacterController::HandleGroundedMovement(bool jump)
{
    if (!jump) return;
    if (Fly())
    {
        if (Boost()) ManualDodge();
        return;
    }
    if (!m_IsGrounded) return;
    Animator* animator = m_Animator.Get();
    Rigidbody* rb = m_Rigidbody.Get();
    if (animator) animator->CrossFadeInFixedTime(State::Jump, kJumpCrossFade);
    // The very next check must not find the ground the hero is leaving.
    m_GroundCheckDistance = 0;
    m_GroundCheckDistanceOffset = 0;
    if (rb)
    {
        // UpdateConstraints froze the height while he stood, so it must be freed here or the jump
        // velocity could not lift him.
        rb->SetConstraints(rb->Constraints() & ~RigidbodyConstraints::FreezePositionY);
        const Vector3 v = rb->Velocity();
        // The vertical speed is replaced, not added to, so each jump starts equally fast and the
        // run-up carries over.
        rb->SetVelocity({v.x, m_JumpPower, v.z});
    }
    // The rest of this Move already treats him as airborne: the animator gets OnGround false and
    // UpdateConstraints leaves the height free.
    m_IsGrounded = false;
    if (animator) animator->SetApplyRootMotion(false);
}

// Adds the extra pull and sets the reach of the next ground check. After a jump that reach goes
// from 0 to a sliver while he rises, then back to full once he falls, so he cannot land on the
// spot he is leaving.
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
        // The engine already applies gravity once, so one share is taken off: with a multiplier of
        // 2 and -9.81 this adds -9.81, for -19.62 in all. A multiplier of 1 adds nothing.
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

// Turns the hero toward the wanted direction in proportion to the heading error, so the turn slows
// as he lines up. On the ground the rate blends from the standing to the moving value with forward
// input. Flight is left out because FlyRotation owns the rotation there.
void CharacterController::ApplyExtraTurnRotation()
{
    if (FreezeRotation || Fly()) return;
    const float turnSpeed = m_IsGrounded
                                ? math::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, math::Clamp01(m_ForwardAmount))
                                : kAirTurnSpeed;
    transform().Rotate({0, m_TurnAmount * turnSpeed * Time::DeltaTime(), 0});
}

// Reads the controller's flags first, then writes this step's values. The methods that ran earlier
// in Move saw the flags of the previous call; OnAnimatorMove and the next Move see these.
void CharacterController::UpdateAnimator()
{
    Animator* animator = m_Animator.Get();
    if (!animator) return;
    m_Jumping = animator->GetBool(ParamId::Jumping);
    Interacting = animator->GetBool(ParamId::Interacting);
    FreezeRotation = animator->GetBool(ParamId::FreezeRotation);
    _boostStartAnim = animator->GetBool(ParamId::BoostStart);
    _stopMove = animator->GetBool(ParamId::StopMove);
    _attackmode = animator->GetBool(ParamId::AttackMode);
    _damageReceiving = animator->GetBool(ParamId::DamageReceiving);
    _superHeroLanding = animator->GetBool(ParamId::SuperHeroLanding);
    _reaction = animator->GetBool(ParamId::Reaction);

    const float dt = Time::DeltaTime();
    const Rigidbody* rb = m_Rigidbody.Get();
    // Boost pins the flying pose to straight ahead, whatever the input says.
    animator->SetFloat(ParamId::Forward, Boost() ? 1.0f : m_Direction.z, kAnimatorDamping, dt);
    animator->SetFloat(ParamId::Turn, Boost() ? 0.0f : m_Direction.x, kAnimatorDamping, dt);
    animator->SetFloat(ParamId::FlyUp, Boost() ? 0.0f : m_FlyUp, kAnimatorDamping, dt);
    animator->SetBool(ParamId::OnGround, m_IsGrounded);
    // Despite its name, this is the vertical speed: positive while rising, negative while falling.
    animator->SetFloat(ParamId::JumpHeight, m_IsGrounded || !rb ? 0.0f : rb->Velocity().y, kAnimatorDamping, dt);
    animator->SetFloat(ParamId::JumpForward, m_ForwardAmount, kAnimatorDamping, dt);
    animator->SetBool(ParamId::IsFlying, Fly());

    // Touchdown while the controller still reports a jump. The state test keeps Land from being
    // restarted on each step once it is playing.
    if (m_Jumping && m_IsGrounded && !Fly() &&
        !animator->GetCurrentAnimatorStateInfo(CharacterAnimation::kBaseLayer).IsName(State::Land))
        animator->CrossFadeInFixedTime(State::Land, kJumpCrossFade);
}

// Written on every Move, so entering or leaving flight needs no separate event; off flight, the
// sizes saved in Awake return.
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

// Dropping x and z leaves only the turn about the vertical axis. The rest is shorter than a unit
// quaternion if he was tilted, so it is normalized before use.
void CharacterController::ClampRotation()
{
    Quaternion q = transform().Rotation();
    q.x = 0;
    q.z = 0;
    transform().SetRotation(glm::normalize(q));
}

// Turns the clip's displacement in this frame into a horizontal velocity: 0.04 m in 0.02 s gives 2
// m/s before the multiplier. `dt` must be above 0, which OnAnimatorMove checks before calling.
Vector3 CharacterController::RootMotionVelocity(float dt) const
{
    const Animator* animator = m_Animator.Get();
    if (!animator) return Vector3(0);
    return Horizontal(animator->DeltaPosition() * m_MoveSpeedMultiplier / dt);
}

// Sets the body's velocity from the last Move. Grounded movement replaces the horizontal part,
// flight replaces all of it, and airborne movement adds to what is there.
void CharacterController::OnAnimatorMove()
{
    Rigidbody* rb = m_Rigidbody.Get();
    if (!rb) return;
    const float dt = Time::DeltaTime();
    const Vector3 current = rb->Velocity();
    Vector3 v;
    if (m_IsGrounded && !m_Jumping && dt > 0)
    {
        if (Fly())
        {
            // The hero hangs still while the boost start or a stop state plays.
            rb->SetVelocity(_boostStartAnim || _stopMove ? Vector3(0) : FlyVelocity());
            return;
        }
        Vector3 horizontal;
        if (UseRootMotion || _attackmode)
            horizontal = RootMotionVelocity(dt);
        else
        {
            const float speed = m_ForwardAmount < kRunThreshold
                                    ? m_WalkMovementSpeed
                                    : math::Lerp(m_RunMovementSpeed.Min(), m_RunMovementSpeed.Max(),
                                                 math::Clamp01(m_RunAmount));
            // The amount scales the speed too, so 0.5 gives half the walk speed and a negative
            // amount moves him backward.
            horizontal = Horizontal(transform().Forward()) * m_ForwardAmount * speed;
        }
        // A hit reaction overrides the chosen speed, so its clip alone decides how far he is
        // pushed.
        if (_damageReceiving) horizontal = RootMotionVelocity(dt);
        // Vertical speed is kept, since gravity and the jump own it.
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

// --- Flight ---

bool CharacterController::DrawRays() const { return m_Grounder && m_Grounder->Debuging; }

void CharacterController::CrossFade(std::string_view state)
{
    if (Animator* animator = m_Animator.Get()) animator->CrossFade(state, kFlyCrossFade);
}

// Finds the start and the end of a boost from a flag passed on each step. `_boostStart` latches on
// the first boosted flying step, so the clip and the event fire once per boost, even if the flag
// was set before take-off.
void CharacterController::HandleBoost(bool boost)
{
    SetBoost(boost);
    if (!_boostStart && boost && Fly())
    {
        _boostStart = true;
        CrossFade(State::FastMoveStart);
        OnBoostStarted.Invoke();
    }
    if (_boostStart && !boost)
    {
        const Animator* animator = m_Animator.Get();
        const bool landing =
            animator && animator->GetCurrentAnimatorStateInfo(CharacterAnimation::kBaseLayer).IsName(State::SuperHeroLanding);
        // The stop clip would cut off a landing that is already playing, and it makes no sense
        // once he is on foot.
        if (!landing && Fly()) CrossFade(State::FastMoveStop);
        _boostStart = false;
    }
}

// Picks one dodge clip, sides before up and down. The heading error is in radians, so 0.75 is
// about 43 degrees; below both bounds nothing plays.
void CharacterController::ManualDodge()
{
    // The heading error of the previous step decides the side.
    if (m_TurnAmount > kManualDodge)
        CrossFade(State::DodgeRight);
    else if (m_TurnAmount < -kManualDodge)
        CrossFade(State::DodgeLeft);
    else if (m_FlyUp > kManualDodge)
        CrossFade(State::DodgeUp);
    else if (m_FlyUp < -kManualDodge)
        CrossFade(State::DodgeDown);
}

// Runs on foot as well, because gravity must come back and the trails must go out when flight
// ends; the rest is for flight only.
void CharacterController::HandleFlight()
{
    Rigidbody* rb = m_Rigidbody.Get();
    if (rb) rb->SetUseGravity(!Fly());
    const bool trails = Fly() && m_ForwardAmount > kTrailForward;
    for (const Ref<GameObject>& trail : Trails)
        if (GameObject* t = trail.Get()) t->SetActive(trails);
    if (!Fly()) return;

    // Sends the next Move to HandleGroundedMovement, where the manual dodge is, and OnAnimatorMove
    // to its flight velocity.
    m_IsGrounded = true;
    if (m_Jumping && rb) rb->SetVelocity(Vector3(0));

    // Without a published point the hero keeps his heading.
    Quaternion aim = transform().Rotation();
    bool aimAbove = false;
    if (lookAtPoint && !lookAtPoint->IsNull())
    {
        const Vector3 to = lookAtPoint->Value()->Position() - transform().Position();
        // A direction of almost no length has no rotation, so he keeps his heading when he sits on
        // the point.
        if (glm::length(to) > 1e-4f) aim = math::LookRotation(to);
        aimAbove = to.y > 0;
    }
    // The ground check comes first because FlyRotation picks its mode from that result; the dodge
    // rays then use the new heading.
    FlyGroundCheck();
    FlyRotation(aim, aimAbove);
    AutomaticDodge();
    // Leaves the landing dust where it is instead of dragging it along with the flying hero.
    if (ParticleSystem* dust = groundImpactPart.Get()) dust->transform().SetParent(nullptr);
}

// Casts two rays down: a long one for cruising height and water spray, and a short one that may
// turn a dive into a landing.
void CharacterController::FlyGroundCheck()
{
    const Vector3 p = transform().Position();
    RaycastHit hit;
    // Starting 1 m up keeps the origin out of a surface at his feet, so the ray reaches
    // m_FlyGroundCheckDistance less 1 m below him.
    const Vector3 groundOrigin = p + Vector3(0, 1, 0);
    _flyRaycastHit = Physics::Raycast(groundOrigin, Vector3(0, -1, 0), hit, m_FlyGroundCheckDistance, GroundMask,
                                      QueryTriggerInteraction::Ignore);
    ParticleSystem* splash = waterParticle.Get();
    if (_flyRaycastHit)
    {
        SetWaterHit(hit.collider->gameObject().Layer() == LayerMask::NameToLayer(PhysicsLayers::WaterName));
        if (splash)
        {
            splash->transform().SetPosition(hit.point);
            splash->gameObject().SetActive(WaterHit());
        }
    }
    else
    {
        SetWaterHit(false);
        if (splash) splash->gameObject().SetActive(false);
    }
    if (DrawRays()) Debug::DrawRay(groundOrigin, Vector3(0, -m_FlyGroundCheckDistance, 0), _flyRaycastHit ? kRayHit : kRayMiss);

    RaycastHit landing;
    _flySuperHeroLandingRaycastHit = Physics::Raycast(p, Vector3(0, -1, 0), landing, kLandingRay,
                                                      superHeroLandingMask, QueryTriggerInteraction::Ignore);
    if (DrawRays()) Debug::DrawRay(p, Vector3(0, -kLandingRay, 0), _flySuperHeroLandingRaycastHit ? kRayHit : kRayMiss);
    // With a surface in reach, a velocity of (0, -12, 5) lands, while a fast but shallow (20, -8,
    // 0) flies on.
    const Rigidbody* rb = m_Rigidbody.Get();
    if (_flySuperHeroLandingRaycastHit && rb && rb->Velocity().y < kLandingFallSpeed &&
        glm::length(rb->Velocity()) > kLandingSpeed)
        SuperHeroLanding(landing.point);
}

// Snaps the hero to the surface and starts the shockwave, which runs on after this returns.
// Clearing the velocity also fails the fall test in FlyGroundCheck, so the landing does not repeat
// until he falls fast again.
void CharacterController::SuperHeroLanding(const Vector3& at)
{
    EventManager::OnSuperHeroLandingInvoke();
    const Animator* animator = m_Animator.Get();
    if (animator && !animator->GetCurrentAnimatorStateInfo(CharacterAnimation::kBaseLayer).IsName(State::SuperHeroLanding))
        CrossFade(State::SuperHeroLanding);
    transform().SetPosition(at);
    if (Rigidbody* rb = m_Rigidbody.Get()) rb->SetVelocity(Vector3(0));
    GroundImpactEffect(this);
}

// Near the ground he snaps to the aim, in open air he eases toward it, and without speed he levels
// out. Attacks and reactions use the open-air modes even near the ground.
void CharacterController::FlyRotation(const Quaternion& aim, bool aimAbove)
{
    const float dt = Time::DeltaTime();
    const Quaternion current = transform().Rotation();
    const Rigidbody* rb = m_Rigidbody.Get();
    const float speed = rb ? glm::length(rb->Velocity()) : 0;
    if (_flyRaycastHit && !_attackmode && !_reaction)
    {
        // Cruising near the ground: yaw toward the aim, pitch only up toward a higher one.
        Quaternion q = aim;
        if (!aimAbove)
        {
            q.x = 0;
            q.z = 0;
        }
        transform().SetRotation(glm::normalize(q));
    }
    else if (speed > 0)
    {
        const float k = math::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, math::Clamp01(m_ForwardAmount));
        // Exponential easing: with k = 5, dt = 0.02 and speed 10 the exponent is -2 and he covers
        // 86% of the turn. Two half steps leave the same remainder as one full step, so the frame
        // rate hardly matters.
        const float factor = math::Clamp01(1 - std::exp(-k * 2 * dt * speed));
        transform().SetRotation(math::Slerp(current, aim, factor));
    }
    else
    {
        Quaternion level = current;
        level.x = 0;
        level.z = 0;
        // Takes away a fraction dt of the remaining tilt per step, so he rights himself gently and
        // keeps his yaw.
        transform().SetRotation(math::Slerp(current, glm::normalize(level), dt));
    }
}

// In boosted flight, plays a dodge when the path ahead is blocked, then waits out `_flyDodgeTime`.
// The wait is counted before the early return, so it also runs down in flight without boost.
void CharacterController::AutomaticDodge()
{
    if (!_canflyDodge)
    {
        _flyDodgeTimer += Time::DeltaTime();
        if (_flyDodgeTimer > _flyDodgeTime)
        {
            _canflyDodge = true;
            _flyDodgeTimer = 0;
        }
    }
    if (!Boost() || !_canflyDodge || _superHeroLanding) return;

    const Vector3 p = transform().Position();
    const Quaternion q = transform().Rotation();
    const Vector3 forward = transform().Forward();
    // `offset` is in the hero's axes and is turned into the world by his rotation, so the side
    // rays bank with him and run parallel to his heading.
    auto clear = [&](Vector3 offset) {
        const Vector3 origin = p + q * offset;
        const bool blocked =
            Physics::Raycast(origin, forward, kDodgeRay, flyObstacletMask, QueryTriggerInteraction::Ignore);
        if (DrawRays()) Debug::DrawRay(origin, forward * kDodgeRay, blocked ? kRayHit : kRayMiss);
        return !blocked;
    };
    if (clear({0, 0, kDodgeBack})) return;
    // Cast lazily: the first free side wins, and with every side blocked the hero still breaks right.
    std::string_view dodge = State::DodgeRight;
    if (clear({kDodgeSide, 0, kDodgeBack}))
        dodge = State::DodgeRight;
    else if (clear({-kDodgeSide, 0, kDodgeBack}))
        dodge = State::DodgeLeft;
    else if (clear({0, kDodgeSide, kDodgeBack}))
        dodge = State::DodgeUp;
    else if (clear({0, -kDodgeSide, kDodgeBack}))
        dodge = State::DodgeDown;
    CrossFade(dodge);
    _canflyDodge = false;
}

// Boost flies straight along the heading and ignores the direction input; otherwise input moves
// him along his own axes.
Vector3 CharacterController::FlyVelocity() const
{
    const Transform& t = transform();
    if (Boost()) return t.Forward() * m_FlyBoostMoveSpeed;
    const float speed = m_FlyAmount > kFastFly ? m_FlyBoostMoveSpeed : m_FlyMoveSpeed;
    Vector3 d{m_Direction.x, m_FlyUp, m_Direction.z};
    // Holding ahead, right and up together, (1, 1, 1), has length 1.73 and is cut to 1, so
    // diagonals are no faster.
    if (glm::length(d) > 1) d = glm::normalize(d);
    return speed * (d.z * t.Forward() + d.x * t.Right() + d.y * t.Up());
}

void CharacterController::GroundImpactDestruction()
{
    const IDamageAble* own = m_OwnHealth.Get();
    // Hold the victims by handle: a hit may destroy what the next one needs.
    std::vector<Ref<IDamageAble>> victims;
    // All victims are gathered before the first hit, so damage cannot disturb the search.
    // Colliders without the damage interface give empty handles, which the next loop skips.
    for (Collider* c : Physics::OverlapSphere(transform().Position(), kImpactRadius, ImpactMask))
        victims.emplace_back(c->gameObject().GetComponent<IDamageAble>());
    for (const Ref<IDamageAble>& v : victims)
    {
        IDamageAble* victim = v.Get();
        if (!victim || victim == own) continue;
        HitData hit;
        hit.Damage = kImpactDamage;
        hit.Enemy = m_Animator;
        hit.DamageAnimation = {std::string(State::KnockBack), std::string(State::KnockBack1)};
        victim->Damage(hit);
    }
}

// Plays the blow shortly after the landing, then releases the dust. `self` is a handle taken by
// value, so the coroutine can tell after its wait whether the hero still exists.
Task<void> CharacterController::GroundImpactEffect(Ref<CharacterController> self)
{
    co_await Delay(kImpactDelayMs);
    if (!self) co_return;
    // Copied out so that the part after the second wait does not touch `self`, which may be gone
    // by then.
    Ref<ParticleSystem> dust = self->groundImpactPart;
    if (ParticleSystem* d = dust.Get())
    {
        // Parented without keeping its world pose; the local position and the rotation are then
        // set outright.
        d->transform().SetParent(&self->transform(), false);
        d->transform().SetLocalPosition(kImpactLocal);
        d->transform().SetRotation(math::Euler(kImpactEuler));
        d->Play();
    }
    if (CameraManager* camera = CameraManager::Instance()) camera->Shake(kImpactShake);
    self->GroundImpactDestruction();
    co_await Delay(kImpactDelayMs);
    // Asked again because the effect may have been destroyed during the wait.
    if (ParticleSystem* d = dust.Get())
    {
        d->transform().SetParent(nullptr);
        d->transform().SetRotation(math::Euler(kImpactEuler));
    }
    Mev_Analytics::LogEvent("SuperHeroLanding");
}
} // namespace game
