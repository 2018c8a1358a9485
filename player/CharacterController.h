#pragma once
// The hero's own movement: ground check, jumps, extra gravity in the air, turning toward the
// requested direction and the animation parameters; the body moves by the velocity written in
// the root-motion callback.
#include "core/MinMax.h"
#include "core/TransformVar.h"
#include "player/Grounder.h"

#include "platform/physics/LayerMask.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Task.h"

#include <memory>
#include <string_view>
#include <vector>

namespace platform
{
class Animator;
class CapsuleCollider;
class GameObject;
class ParticleSystem;
class Rigidbody;
} // namespace platform

namespace game
{
class IDamageAble;

class CharacterController : public platform::Component
{
public:
    // --- Editor values ---
    /// The point the hero faces in flight.
    std::shared_ptr<TransformVar> lookAtPoint;
    /// On the ground, move by the animation's root motion.
    bool UseRootMotion = true;
    /// Ground speed below the run threshold without root motion. [Units: m/s]
    float m_WalkMovementSpeed = 2;
    /// Run speed range, blended by the run amount. [Units: m/s] [Limit: 2-50]
    MinMax m_RunMovementSpeed{2, 5};
    /// Turn rates, blended by the forward amount. [Units: degrees/s]
    float m_MovingTurnSpeed = 360;
    float m_StationaryTurnSpeed = 180;
    /// Vertical velocity given at take-off. [Units: m/s]
    float m_JumpPower = 12;
    /// Forward push added to the velocity on every root-motion callback while airborne. [Units: m/s]
    float m_AirMovementSpeed = 5;
    /// Scale applied to root motion.
    float m_MoveSpeedMultiplier = 1;
    /// The ground checker; required.
    std::shared_ptr<Grounder> m_Grounder;
    /// Total gravity while airborne, in multiples of normal gravity. [Limit: 1-4]
    float m_GravityMultiplier = 2;
    /// Ground rays start this far above the feet... [Units: m]
    float m_GroundCheckDistance = 0.2f;
    /// ...and reach this far below them. [Units: m]
    float m_GroundCheckDistanceOffset = 0.1f;
    /// What counts as ground.
    int GroundMask = platform::DefaultRaycastLayers;

    // --- Editor values: flight ---
    /// Surfaces that accept a super-hero landing.
    int superHeroLandingMask = 0;
    /// What the landing shockwave can hit.
    int ImpactMask = 0;
    /// Obstacles the boosting hero dodges by himself.
    int flyObstacletMask = 0;
    /// Length of the near-ground ray in flight; 0 never finds ground (nor water). [Units: m]
    float m_FlyGroundCheckDistance = 0;
    /// Plain flight speed. [Units: m/s]
    float m_FlyMoveSpeed = 20;
    /// Boost speed. [Units: m/s]
    float m_FlyBoostMoveSpeed = 60;
    /// Trail effects, shown while flying forward fast.
    std::vector<platform::Ref<platform::GameObject>> Trails;
    /// The landing's dust burst; lives in the world between landings.
    platform::Ref<platform::ParticleSystem> groundImpactPart;
    /// Splash kept under the hero above water in flight; switched off at creation.
    platform::Ref<platform::ParticleSystem> waterParticle;
    /// Raised when a boost starts in flight (the start cross-fade), for screen effects.
    platform::Signal<> OnBoostStarted;

    // --- Run-time state ---
    /// Standing on ground (the whole flight counts as grounded).
    bool m_IsGrounded = false;
    /// The requested move in the hero's local space.
    platform::Vector3 m_Direction{0};
    /// Local forward part of the move.
    float m_ForwardAmount = 0;
    /// 100 times the forward amount, clamped to 0..1.
    float m_RunAmount = 0;
    /// Heading error: atan2(local sideways, local forward). [Units: rad]
    float m_TurnAmount = 0;
    /// Vertical flight input, written by the fly ability. [Limit: -1..1]
    float m_FlyUp = 0;
    // Copies of the animation bools, refreshed every step.
    bool m_Jumping = false;
    bool Interacting = false;
    bool FreezeRotation = false;
    bool _boostStartAnim = false;
    bool _stopMove = false;
    bool _attackmode = false;
    bool _damageReceiving = false;
    bool _superHeroLanding = false;
    bool _reaction = false;
    /// The configured ground-check values, kept while the live ones change.
    float m_OrigGroundCheckDistance = 0;
    float m_OrigGroundCheckOffsetDistance = 0;
    /// The hero's own health, which his area attacks skip.
    platform::Ref<IDamageAble> m_OwnHealth;

    // --- Run-time state: flight ---
    /// Local forward part of the move, for the flight speed.
    float m_FlyAmount = 0;
    /// Ground within m_FlyGroundCheckDistance below.
    bool _flyRaycastHit = false;
    /// A landing surface within 2.5 m below.
    bool _flySuperHeroLandingRaycastHit = false;
    /// The boost start cross-fade has played and its stop is pending.
    bool _boostStart = false;
    /// The automatic dodge's cool-down. [Units: s]
    float _flyDodgeTimer = 0;
    float _flyDodgeTime = 0.25f;
    bool _canflyDodge = false;

    // --- Flight mode ---
    bool Fly() const { return m_Fly; }
    void SetFly(bool value) { m_Fly = value; }
    /// Boost held this step.
    bool Boost() const { return m_Boost; }
    void SetBoost(bool value) { m_Boost = value; }
    /// The ground below is water.
    bool WaterHit() const { return m_WaterHit; }
    void SetWaterHit(bool value) { m_WaterHit = value; }

    // --- Locomotion ---
    /// One locomotion step. `move` is a world-space direction whose length is the requested speed
    /// fraction (longer than 1 is normalised).
    void Move(platform::Vector3 move, bool jump, bool boost);

    /// Damages every damageable within 15 m on ImpactMask but the hero: the landing's shockwave.
    void GroundImpactDestruction();

    void Awake() override;
    bool HandlesAnimatorMove() const override { return true; }
    /// Writes the body's velocity from root motion or the configured speeds.
    void OnAnimatorMove() override;

private:
    void HandleGroundedMovement(bool jump);
    void HandleAirborneMovement();
    void ApplyExtraTurnRotation();
    void UpdateAnimator();
    void ScaleCapsule();
    void UpdateConstraints();
    void ClampRotation();
    void HandleBoost(bool boost);
    void ManualDodge();
    void HandleFlight();
    void FlyGroundCheck();
    void FlyRotation(const platform::Quaternion& aim, bool aimAbove);
    void AutomaticDodge();
    void SuperHeroLanding(const platform::Vector3& at);
    platform::Vector3 FlyVelocity() const;
    void CrossFade(std::string_view state);
    /// Flight's rays are drawn with the ground checker's debug switch.
    bool DrawRays() const;
    /// The landing's dust, camera shake and shockwave, then the analytics line.
    static platform::Task<void> GroundImpactEffect(platform::Ref<CharacterController> self);
    /// The horizontal velocity of this update's root motion. [Units: m/s]
    platform::Vector3 RootMotionVelocity(float dt) const;

    platform::Ref<platform::Animator> m_Animator;
    platform::Ref<platform::Rigidbody> m_Rigidbody;
    platform::Ref<platform::CapsuleCollider> m_Capsule;
    bool m_Fly = false;
    bool m_Boost = false;
    bool m_WaterHit = false;
    float m_CapsuleCenterHeight = 0;
    float m_CapsuleHeight = 0;
    float m_CapsuleRadius = 0;
};
} // namespace game
