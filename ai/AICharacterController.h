#pragma once
// An enemy's body: takes one world-space move per frame from its AI, turns, feeds the animator
// and sets the rigid body's horizontal velocity from root motion (or from the move). Locked on to
// the hero it strafes, facing him.
#include "player/Grounder.h"

#include "platform/physics/LayerMask.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <memory>

namespace platform
{
class Animator;
class GameObject;
class Rigidbody;
} // namespace platform

namespace game
{
class AIController;
class CombatMechanics;

class AICharacterController : public platform::Component
{
public:
    // --- Editor values ---
    /// Free movement and strafing take their velocity from the animation's root motion.
    bool UseRootMotion = true;
    bool UseRootMotionStraf = true;

    // --- Run-time state ---
    bool m_IsGrounded = false;
    /// Copies of "FreezeRotation" and "Reaction", refreshed every move.
    bool FreezeRotation = false;
    bool Reaction = false;

    // --- Editor values ---
    /// Multipliers for free movement and for strafing.
    float MoveSpeed = 1;
    float StrafMoveSpeed = 1;
    /// Turn rates at full forward input and standing still. [Units: degrees/s]
    float m_MovingTurnSpeed = 360;
    float m_StationaryTurnSpeed = 180;
    /// The ground probe; without one the body does not move at all.
    std::shared_ptr<Grounder> m_Grounder;
    /// Probe length and start offset. [Units: m]
    float m_GroundCheckDistance = 0.2f;
    float m_GroundCheckDistanceOffset = 0.1f;
    int GroundMask = platform::DefaultRaycastLayers;
    /// The hero while locked on, else empty; set by AIController::LockOnPlayer.
    platform::Ref<platform::Transform> LockOn;
    /// Optional marker object shown and hidden by HUdElement.
    platform::Ref<platform::GameObject> hudElement;

    // --- Run-time state ---
    platform::Ref<platform::Rigidbody> m_Rigidbody;
    platform::Ref<platform::Animator> m_Animator;
    /// Heading error of the last move. [Units: radians]
    float m_TurnAmount = 0;
    /// Forward part of the last local move.
    float m_ForwardAmount = 0;
    /// The last move in the body's local space.
    platform::Vector3 Dir{0};
    platform::Ref<platform::Transform> m_Transform;
    platform::Ref<AIController> AI;
    platform::Ref<CombatMechanics> m_CombatMechanics;

    // --- Operations ---
    /// One move; `move` is world space, its length the input (clipped to 1). `jump` is ignored.
    void Move(platform::Vector3 move, bool jump);
    void HUdElement(bool Status);

    void Start() override;
    void OnAnimatorMove() override;
    bool HandlesAnimatorMove() const override { return true; }

private:
    void ApplyExtraTurnRotation();
    void UpdateAnimator();
    platform::Vector3 RootMotionVelocity(float speed, float dt) const;
};
} // namespace game
