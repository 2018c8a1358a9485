#include "ai/AIController.h"

#include "ai/AICharacterController.h"
#include "ai/WaypointPatrolTimer.h"
#include "combat/CharacterHealth.h"
#include "combat/CombatMechanics.h"
#include "flow/GameManager.h"
#include "player/CharacterAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/animation/Rig.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/DecalProjector.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace game
{
using namespace platform;
namespace ParamId = CharacterAnimation::ParamId;

namespace
{
// The agent sits a little below the body so it stays glued to the mesh. [Units: m]
constexpr float kAgentBaseOffset = -0.05f;
// An agent further than this from its body jumps back instead of sliding. [Units: m]
constexpr float kAgentLeash = 0.5f;
// Slack on the stopping distance for arrival. [Units: m]
constexpr float kArrivalSlack = 0.2f;
// Head rig weight and aim move at this many units per second.
constexpr float kHeadAimRate = 2;
constexpr float kMinMoveLength = 0.00001f;
// How far from an off-mesh goal (the hero in the air, on a bare roof, over water) the mesh is
// searched; a hero further off is out of chase range anyway. [Units: m]
constexpr float kOffMeshSearchRadius = 10;
// An off-mesh goal is looked up again once it has moved this far. [Units: m]
constexpr float kOffMeshResample = 1;
} // namespace

// --- Creation ---

void AIController::Awake()
{
    agent = GetComponentInChildren<NavMeshAgent>(true);
    // The whole AI idles until the hero is found and the agent switched on.
    if (NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
    character = GetComponent<AICharacterController>();
    m_CombatMechains = GetComponent<CombatMechanics>();
    m_CharacterHealth = GetComponent<CharacterHealth>();
    m_AIControllers.push_back(*this);
    SetHealthBarActive(false);
    if (TweenAnimation* alert = AttackAlert.Get()) alert->gameObject().SetActive(false);
    if (transform().Parent()) transform().SetParent(nullptr);
    LookAtIkRigData.CreateDefaultPositionTransform();
}

void AIController::Start()
{
    if (NavMeshAgent* a = agent.Get())
    {
        // The agent only plans; it lives under the body, which leads.
        if (&a->gameObject() != &gameObject()) a->transform().SetParent(&transform());
        a->SetUpdateRotation(false);
        a->SetUpdatePosition(true);
        a->SetBaseOffset(kAgentBaseOffset);
    }
    m_Animator = GetComponent<Animator>();
    CurrentWaypoint = 0;
    Stay = false;
    Wanderingtarget = GameObject::Create(gameObject().Name() + " Wandering Target").transform();
    StartCoroutine(FindPlayer());
}

Routine AIController::FindPlayer()
{
    // Also waits for the hero himself: the game manager exists a few seconds before he spawns.
    while (!GameManager::Instance() || !ResolvePlayer())
        co_await NextFrame();
    if (NavMeshAgent* a = agent.Get()) a->SetEnabled(true);
}

bool AIController::ResolvePlayer()
{
    Transform* hero = m_Player ? m_Player->Value() : nullptr;
    if (!hero) return false;
    Player = hero;
    Transform* head = m_PlayerHead ? m_PlayerHead->Value() : nullptr;
    PlayerHead = head ? head : hero;
    m_PlayerHealth = hero->GetComponent<CharacterHealth>();
    return true;
}

void AIController::OnDestroy()
{
    std::erase_if(m_AIControllers, [this](const Ref<AIController>& c) { return !c || c.Get() == this; });
    // The marker is a root object of its own; it goes with its enemy however that one dies.
    if (Transform* marker = Wanderingtarget.Get()) Destroy(&marker->gameObject());
}

// --- Per frame ---

void AIController::Update()
{
    const NavMeshAgent* a = agent.Get();
    if (!a || !a->Enabled()) return;
    // A hero replaced or respawned since the last frame is looked up again.
    if (!Player && !ResolvePlayer())
    {
        if (AICharacterController* body = character.Get()) body->Move(Vector3(0), false);
        return;
    }
    Movement();
    if (Animator* animator = m_Animator.Get())
    {
        Reacting = animator->GetBool(ParamId::Reaction);
        animator->SetBool(ParamId::Strafe, Straf);
    }
    if (CurrentState) CurrentState->UpdateState(*this);
}

void AIController::Movement()
{
    AICharacterController* body = character.Get();
    NavMeshAgent* a = agent.Get();
    if (!body) return;
    const Transform* goal = target.Get();
    if (!goal)
    {
        body->Move(Vector3(0), false);
        return;
    }
    a->SetIsStopped(StopAgent());
    if (a->IsStopped()) CurrentMoveSpeed = 0;
    SetDestination(*a, goal->Position());
    a->SetStoppingDistance(StoppingDistance);
    const Vector3 toSteer = a->SteeringTarget() - transform().Position();
    const float length = math::Magnitude(toSteer);
    MoveDirection = (length > kMinMoveLength ? toSteer / length : Vector3(0)) * CurrentMoveSpeed;
    body->Move(ReachDestination() ? Vector3(0) : MoveDirection, false);
}

void AIController::SetDestination(NavMeshAgent& a, const Vector3& goal)
{
    if (a.SetDestination(goal))
    {
        m_offMeshLookedUp = false;
        return;
    }
    if (!m_offMeshLookedUp || math::Distance(goal, m_offMeshGoal) > kOffMeshResample)
    {
        NavMeshHit hit;
        m_offMeshLookedUp = true;
        m_hasOffMeshPoint = NavMesh::SamplePosition(goal, hit, kOffMeshSearchRadius, a.AreaMask());
        m_offMeshGoal = goal;
        m_offMeshPoint = hit.position;
    }
    // With no mesh near the goal the agent keeps its last path.
    if (m_hasOffMeshPoint) a.SetDestination(m_offMeshPoint);
}

void AIController::FixedUpdate()
{
    NavMeshAgent* a = agent.Get();
    if (!a || !a->Enabled()) return;
    // The body leads; the agent is pulled back onto it every step.
    Transform& agentTransform = a->transform();
    const Vector3 body = transform().Position();
    if (math::Distance(agentTransform.Position(), body) > kAgentLeash)
        a->Warp(body);
    else
        agentTransform.SetPosition(body);
    if (CombatMechanics* combat = m_CombatMechains.Get()) combat->Attack();
}

// --- State machine ---

void AIController::TransitionToState(std::shared_ptr<AIState> nextState)
{
    if (!nextState || nextState == RemainInState) return;
    OnStateExit();
    if (CurrentState) CurrentState->OnStateExit(*this);
    CurrentState = std::move(nextState);
    CurrentState->OnStateEnter(*this);
}

void AIController::OnStateExit()
{
    Reacting = false;
    SingleReaction = false;
    LockOnPlayer(false);
    ResetCombat();
    SetHealthBarActive(false);
    if (Animator* animator = m_Animator.Get()) animator->SetBool(ParamId::LookingAround, false);
    if (DecalProjector* view = m_View.Get()) view->gameObject().SetActive(false);
}

// --- Helpers ---

bool AIController::StopAgent() const
{
    if (AllAIStop || Stay || Reacting) return true;
    if (const CharacterHealth* health = m_CharacterHealth.Get(); health && health->Death) return true;
    const CombatMechanics* combat = m_CombatMechains.Get();
    return combat && (combat->AttackMode || combat->DamageReceiving || combat->GuardInput);
}

bool AIController::ReachDestination() const
{
    const NavMeshAgent* a = agent.Get();
    return a && a->RemainingDistance() <= a->StoppingDistance() + kArrivalSlack;
}

void AIController::LockOnPlayer(bool value)
{
    if (AICharacterController* body = character.Get()) body->LockOn = value ? Player : Ref<Transform>();
    HeadIK(value);
}

void AIController::HeadIK(bool value)
{
    Rig* rig = LookAtIkRigData.rig.Get();
    if (!rig) return;
    const float step = kHeadAimRate * Time::DeltaTime();
    rig->SetWeight(math::MoveTowards(rig->Weight(), value ? 1.0f : 0.0f, step));
    Transform* aim = LookAtIkRigData.TargetTransform.Get();
    const Transform* goal = value ? PlayerHead.Get() : LookAtIkRigData.defaultPositionTransform.Get();
    if (aim && goal) aim->SetPosition(math::Lerp(aim->Position(), goal->Position(), step));
}

void AIController::SetTarget(Transform* currentTarget)
{
    target = currentTarget;
}

void AIController::ResetCombat()
{
    if (CombatMechanics* combat = m_CombatMechains.Get())
    {
        combat->CurrentComboAttackCount = 0;
        combat->AttackMode = false;
        combat->AttackInput = false;
    }
    WanderingResttimer = 0;
    WanderReadyForAttackTimer = 0;
}

void AIController::SetAllAgentAttack(const AIController* controller)
{
    for (const Ref<AIController>& other : m_AIControllers)
        if (AIController* c = other.Get(); c && c != controller) c->ResetCombat();
}

void AIController::ReadyForAction()
{
    if (Animator* animator = m_Animator.Get())
        animator->CrossFade(CharacterAnimation::State::ReadyForAttack, 0.1f);
}

void AIController::PatrolWaypointStay()
{
    StartCoroutine(WaypointStay());
}

Routine AIController::WaypointStay()
{
    Stay = true;
    float wait = 0;
    const Transform* waypoint = Waypoints && CurrentWaypoint < static_cast<int>(Waypoints->Items.size())
                                    ? Waypoints->Items[static_cast<size_t>(CurrentWaypoint)].Get()
                                    : nullptr;
    if (const WaypointPatrolTimer* timer = waypoint ? waypoint->GetComponent<WaypointPatrolTimer>() : nullptr)
        wait = timer->waitTimer;
    else
        Log::Error(gameObject().Name() + ": waypoint " + std::to_string(CurrentWaypoint) +
                   " has no WaypointPatrolTimer");
    co_await WaitForSeconds(wait);
    Stay = false;
}

void AIController::ChangeWaypointGroup(std::shared_ptr<TransformRuntimeSet> newWaypoints)
{
    Waypoints = std::move(newWaypoints);
}

void AIController::OnDeathEvent()
{
    TransitionToState(DeathState);
}

void AIController::DestroyAI()
{
    if (Transform* marker = Wanderingtarget.Get()) Destroy(&marker->gameObject());
    Destroy(&gameObject());
}

float AIController::DistanceToPlayer() const
{
    const Transform* hero = Player.Get();
    return hero ? math::Distance(transform().Position(), hero->Position())
                : std::numeric_limits<float>::infinity();
}

bool AIController::Guarding() const
{
    const CombatMechanics* combat = m_CombatMechains.Get();
    return combat && combat->Guarding;
}

void AIController::PlayReaction(std::string_view state)
{
    Animator* animator = m_Animator.Get();
    if (!animator || animator->GetCurrentAnimatorStateInfo(CharacterAnimation::kBaseLayer).IsName(state))
        return;
    const CombatMechanics* combat = m_CombatMechains.Get();
    const CharacterHealth* health = m_CharacterHealth.Get();
    if ((combat && combat->DamageReceiving) || (health && health->Stun)) return;
    animator->CrossFade(state, 0.1f);
}

void AIController::SetHealthBarActive(bool active) const
{
    const CharacterHealth* health = m_CharacterHealth.Get();
    if (Slider* bar = health ? health->HealthBar.Get() : nullptr) bar->gameObject().SetActive(active);
}
} // namespace game
