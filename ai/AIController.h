#pragma once
// The brain of every street thug: holds the enemy's own AI state, runs its state machine, steers
// its body along paths the navigation agent plans, keeps its combat ticking, aims its head at the
// hero and offers the helpers the shared states, actions and conditions use.
#include "ai/AIState.h"
#include "core/TransformRuntimeSet.h"
#include "core/TransformVar.h"
#include "player/IkRigData.h"

#include "platform/physics/LayerMask.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <memory>
#include <string_view>
#include <vector>

namespace platform
{
class Animator;
class DecalProjector;
class NavMeshAgent;
class TweenAnimation;
} // namespace platform

namespace game
{
class AICharacterController;
class CharacterHealth;
class CombatMechanics;

class AIController : public platform::Component
{
public:
    // --- Shared by every enemy (outlive scenes) ---
    /// While set, every enemy's navigation agent is held stopped. Keeps its value across scene
    /// loads until a quest task changes it.
    static inline bool AllAIStop = false;
    /// Every existing enemy; each joins when it wakes and leaves when it is destroyed.
    static inline std::vector<platform::Ref<AIController>> m_AIControllers;

    // --- Editor values ---
    /// Holds the hero, and the hero's head.
    std::shared_ptr<TransformVar> m_Player;
    std::shared_ptr<TransformVar> m_PlayerHead;
    /// The navigation goal; empty means stand still.
    platform::Ref<platform::Transform> target;
    /// Empty marker made on the first frame and moved around the hero while circling.
    platform::Ref<platform::Transform> Wanderingtarget;
    /// The start state, the "stay" marker every transition that means staying points at, and
    /// the state entered on death.
    std::shared_ptr<AIState> CurrentState;
    std::shared_ptr<AIState> RemainInState;
    std::shared_ptr<AIState> DeathState;
    /// Where sight rays start.
    platform::Ref<platform::Transform> Eyes;
    /// The patrol route; empty means no route.
    std::shared_ptr<TransformRuntimeSet> Waypoints;
    /// Handed to the agent every frame. [Units: m]
    float StoppingDistance = 2;
    /// Sight reach, and the two hearing radii behind the enemy. [Units: m]
    float viewRadius = 6;
    float hearCloseRadius = 0;
    float hearFarRadius = 5;
    /// Sight rays: what the hero's collider is on, and what blocks the view.
    int PlayerMask = 0;
    int ObstacleMask = 0;
    /// Full width of the view cone. [Units: degrees]
    float viewAngle = 180;
    /// The view-cone decal on the ground; shown while patrolling.
    platform::Ref<platform::DecalProjector> m_View;
    /// The circling ring around the hero: outer radius, the slack beyond it before a point is
    /// abandoned, and the inner radius. [Units: m]
    float m_WanderingTargetArea = 4;
    float m_WanderingTargetAreaOffset = 2;
    float m_WanderingTargetAreaPlayerOffset = 2;
    /// The hero is chased while closer than this. [Units: m]
    float ChaseRadius = 10;
    /// Circling time before the enemy gets ready to attack, and its count. [Units: s]
    float WanderReadyForAttackTime = 15;
    float WanderReadyForAttackTimer = 0;
    /// The alert marker's tween; hidden at creation, shown by the reaction action.
    platform::Ref<platform::TweenAnimation> AttackAlert;
    /// The head look-at rig.
    IkRigData LookAtIkRigData;

    // --- Run-time state ---
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<AICharacterController> character;
    /// Index into Waypoints.
    int CurrentWaypoint = 0;
    /// True while waiting at a waypoint.
    bool Stay = false;
    /// Copied into "Strafe" every frame.
    bool Straf = false;
    /// "Reaction" as read at the start of the frame; the reaction action sets it for the rest.
    bool Reacting = false;
    /// A once-per-visit reaction has played.
    bool SingleReaction = false;
    platform::Ref<platform::Transform> Player;
    platform::Ref<platform::Transform> PlayerHead;
    platform::Ref<platform::Animator> m_Animator;
    /// Rest at each circling point, and its count. [Units: s]
    float WanderRestTime = 2;
    float WanderingResttimer = 0;
    platform::Ref<CombatMechanics> m_CombatMechains;
    platform::Ref<CharacterHealth> m_CharacterHealth;
    platform::Ref<CharacterHealth> m_PlayerHealth;
    /// Move-input size the running action asks for. [Limit: 0-1]
    float CurrentMoveSpeed = 0;
    /// The last move handed to the body.
    platform::Vector3 MoveDirection{0};

    // --- State machine ---
    /// The one way to change state; the RemainInState marker (or no state) changes nothing.
    void TransitionToState(std::shared_ptr<AIState> nextState);
    /// The cleanup every transition runs before the old state's exit hook.
    void OnStateExit();

    // --- Helpers for states, actions and conditions ---
    /// Whether the agent must be held: a global stop, a waypoint wait, death, an attack, a hit
    /// reaction, guarding or a reaction.
    bool StopAgent() const;
    /// Whether the agent is within its stopping distance (+0.2 m) of the goal along its path.
    bool ReachDestination() const;
    void LockOnPlayer(bool value);
    /// Eases the head rig toward the hero's head (true) or its resting place (false).
    void HeadIK(bool value);
    void SetTarget(platform::Transform* currentTarget);
    /// Clears the combo count, both wandering timers and the attack flags.
    void ResetCombat();
    /// ResetCombat on every other enemy, so their ready-to-attack countdowns start again.
    void SetAllAgentAttack(const AIController* controller);
    /// Cross-fades to "ReadyForAttack".
    void ReadyForAction();
    /// Waits at the current waypoint for its wait time.
    void PatrolWaypointStay();
    void ChangeWaypointGroup(std::shared_ptr<TransformRuntimeSet> newWaypoints);
    void OnDeathEvent();
    /// Destroys the wandering marker and the enemy.
    void DestroyAI();

    /// Straight-line distance from the enemy to the hero; infinite while there is none. [Units: m]
    float DistanceToPlayer() const;
    /// Shows or hides the health bar's object, when the health component has a bar.
    void SetHealthBarActive(bool active) const;
    /// Whether the enemy's combat component is guarding.
    bool Guarding() const;
    /// Cross-fades (0.1) to `state` unless it already plays on layer 0 or the enemy is taking a
    /// hit or stunned, so a reaction asked for every frame starts once.
    void PlayReaction(std::string_view state);

    // --- Engine callbacks ---
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    platform::Routine FindPlayer();
    platform::Routine WaypointStay();
    /// Takes the hero, its head and its health from the shared variables; false while no hero.
    bool ResolvePlayer();
    void Movement();
    /// Heads the agent for `goal`, or for the navmesh point nearest it when the goal is off the mesh.
    void SetDestination(platform::NavMeshAgent& a, const platform::Vector3& goal);

    // The last off-mesh goal looked up, and the mesh point found for it (if any).
    platform::Vector3 m_offMeshGoal{0};
    platform::Vector3 m_offMeshPoint{0};
    bool m_offMeshLookedUp = false;
    bool m_hasOffMeshPoint = false;
};
} // namespace game
