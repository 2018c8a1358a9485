/*
 * Drives one slot of the Detour crowd and keeps it in step with a transform. Join takes a slot and
 * Leave gives it up; m_index is valid only between them, and m_hasPath outlives a Leave so that
 * the next Join can plan again. SetDestination searches at once and writes the result into the
 * crowd agent, bypassing the crowd's own request queue. Each frame BeforeCrowdUpdate feeds outside
 * moves and the braked speed in, the crowd steps, and AfterCrowdUpdate copies position and heading
 * out. The remaining distance is cached and dropped whenever position or path changes.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/detail/NavWorld.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

#include <DetourCommon.h>

#include <cmath>
#include <type_traits>

namespace platform
{
namespace
{
static_assert(std::is_same_v<dtPolyRef, std::uint32_t>, "agents keep polygon refs as 32-bit values");

constexpr float kMovedEpsilon = 1e-4f;       // m; smaller transform changes are float noise
constexpr float kMinReplanDrift = 2.0f;      // m
constexpr float kReplanDriftFraction = 0.25f; // of the straight distance to the destination
constexpr float kPartialReplanInterval = 0.5f; // s
constexpr float kTurnMinSpeed = 0.1f;        // m/s; slower agents keep their facing
constexpr unsigned char kUpdateFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

NavigationSystem& Nav() { return Engine::Get().System<NavigationSystem>(); }

Vector3 ToVector(const float* p) { return {p[0], p[1], p[2]}; }

// Ignores height, because a target moved along the surface keeps a height that need not match the
// wanted one.
float Distance2D(const float* a, const Vector3& b) { return std::hypot(a[0] - b.x, a[2] - b.z); }

bool Pending(unsigned char state)
{
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

dtCrowdAgentParams CrowdParams(float radius, float height, float acceleration, float maxSpeed, int filterIndex)
{
    dtCrowdAgentParams p{};
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = acceleration;
    p.maxSpeed = maxSpeed;
    p.collisionQueryRange = radius * 12;   // neighbours and walls considered for avoidance
    p.pathOptimizationRange = radius * 30; // how far ahead shortcuts are looked for
    // Without speed there is no velocity to choose: sampling safe ones would find zero, slowly.
    p.updateFlags = maxSpeed > 0 ? kUpdateFlags : kUpdateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE;
    p.queryFilterType = static_cast<unsigned char>(filterIndex);
    return p;
}

// The crowd normally finds corners during its update. After the corridor is replaced between
// updates this must run, or SteeringTarget and CornerDistance would read corners of the old path.
void RefreshCorners(detail::NavWorld& world, dtCrowdAgent& ag)
{
    ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys, DT_CROWDAGENT_MAX_CORNERS,
                                          &world.Query(), world.Crowd().getFilter(ag.params.queryFilterType));
}
} // namespace

// --- Lifecycle ---

void NavMeshAgent::OnEnable()
{
    // Seeded before registering, since placement may fail; NextPosition and Destination then still
    // report where the agent stands.
    m_navPosition = transform().Position() - Vector3(0, m_baseOffset, 0);
    m_destination = m_navPosition;
    Nav().Register(*this);
}

void NavMeshAgent::OnDisable()
{
    // Cleared so that enabling the agent again does not resume the old path in Join.
    m_hasPath = false;
    if (auto* nav = Engine::Get().FindSystem<NavigationSystem>()) nav->Unregister(*this);
}

// Finds the mesh point nearest `position`, takes a crowd slot there and restores a kept path. The
// filter index comes first because both the search and the crowd parameters use it. On OffMesh or
// CrowdFull the agent holds no slot, and its path flag is untouched.
NavMeshAgent::JoinResult NavMeshAgent::Join(detail::NavWorld& world, const Vector3& position)
{
    if (!world.HasMesh()) return JoinResult::OffMesh;
    m_filterIndex = world.FilterIndex(m_areaMask);
    dtPolyRef ref;
    Vector3 point;
    if (!world.FindNearest(position, world.Filter(m_filterIndex), detail::kQueryHalfExtents, ref, point))
        return JoinResult::OffMesh;
    const dtCrowdAgentParams params = CrowdParams(m_radius, m_height, m_acceleration, m_speed, m_filterIndex);
    m_index = world.Crowd().addAgent(&point.x, &params);
    if (m_index < 0) return JoinResult::CrowdFull;
    // Read back from the crowd, which does its own snapping when it adds an agent.
    m_navPosition = ToVector(world.Crowd().getAgent(m_index)->npos);
    m_remainingValid = false;
    if (m_updatePosition) WritePosition();
    // A path held from before (a rebuilt mesh or crowd) is planned again from here.
    if (m_hasPath)
    {
        dtPolyRef targetRef;
        Vector3 target;
        // A new slot starts without a target. If the old destination has no mesh point nearby, or
        // planning fails, the path is given up here.
        m_hasPath = world.FindNearest(m_destination, world.Filter(m_filterIndex), detail::kQueryHalfExtents,
                                      targetRef, target) &&
                    Plan(world, targetRef, target);
    }
    return JoinResult::Joined;
}

// Pass null when the crowd's slots are already void or about to be; the index is then only
// forgotten, not freed. The path flag and destination stay for the next Join.
void NavMeshAgent::Leave(detail::NavWorld* world)
{
    if (m_index >= 0 && world && world->HasMesh()) world->Crowd().removeAgent(m_index);
    m_index = -1;
    m_remainingValid = false;
}

Vector3 NavMeshAgent::JoinPosition() const
{
    // Depends on the slot still being held, so callers read this before Leave; afterwards it falls
    // back to the transform, which can lag behind when position updates are off.
    return m_index >= 0 ? m_navPosition : transform().Position() - Vector3(0, m_baseOffset, 0);
}

// --- Destination and path ---

bool NavMeshAgent::SetDestination(const Vector3& target)
{
    if (m_index < 0) return false;
    detail::NavWorld& world = Nav().World();
    // A path the crowd is re-planning on its own is replaced, so nothing is pending afterwards.
    // Chasers ask for the same goal every frame: that costs no search of the mesh.
    const bool hasPath = HasPathIn(world) && !Pending(world.Crowd().getAgent(m_index)->targetState);
    // Compared with the raw request, not its mesh point: a target held 0.5 m above the floor would
    // never match the snapped destination and would search every frame.
    if (hasPath && glm::length(target - m_requested) <= kMovedEpsilon) return true;
    dtPolyRef ref;
    Vector3 point;
    if (!world.FindNearest(target, world.Filter(m_filterIndex), detail::kQueryHalfExtents, ref, point)) return false;
    // Stored only once a mesh point is found, so a refused target leaves the earlier request and
    // path in force.
    m_requested = target;
    m_remainingValid = false;
    if (hasPath && ExtendPath(world, ref, point)) return true;
    return Plan(world, ref, point);
}

// Searches from the agent's current polygon to `target` and installs the result in the crowd
// agent. The destination is recorded even when the search fails, but the path is then dropped. A
// path too long for the buffer ends before the target polygon and so counts as partial.
bool NavMeshAgent::Plan(detail::NavWorld& world, std::uint32_t targetRef, const Vector3& target)
{
    dtCrowdAgent& ag = *world.Crowd().getEditableAgent(m_index);
    const dtQueryFilter& filter = world.Filter(m_filterIndex);
    dtPolyRef path[detail::kCorridorMaxPath];
    int count = 0;
    const dtStatus status = world.Query().findPath(ag.corridor.getFirstPoly(), targetRef, ag.npos, &target.x, &filter,
                                                   path, &count, detail::kCorridorMaxPath);
    m_destination = target;
    // Drift is measured from the last full search, so it restarts here.
    m_drift = 0;
    m_remainingValid = false;
    if (dtStatusFailed(status) || count == 0)
    {
        world.Crowd().resetMoveTarget(m_index);
        m_hasPath = false;
        return false;
    }
    // Hand the path to the crowd as if its own planner had found it, so it is followed from this frame.
    Vector3 end = target;
    ag.partial = path[count - 1] != targetRef;
    if (ag.partial) world.Query().closestPointOnPoly(path[count - 1], &target.x, &end.x, nullptr);
    ag.corridor.setCorridor(&end.x, path, count);
    // Drops the cached nearby walls, which were gathered for the old corridor.
    ag.boundary.reset();
    ag.targetRef = targetRef;
    dtVcopy(ag.targetPos, &target.x);
    // No queued request and a VALID state keep the crowd's planner from starting a search of its
    // own for this target. The zeroed replan time also starts the wait that ExtendPath applies to
    // partial paths.
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = false;
    ag.targetReplanTime = 0;
    ag.targetState = DT_CROWDAGENT_TARGET_VALID;
    RefreshCorners(world, ag);
    m_hasPath = true;
    return true;
}

// Tries to bend the current path to the new target without a search. False means the caller must
// plan; the corridor may already be altered by then, which is harmless only because Plan replaces
// or drops it.
bool NavMeshAgent::ExtendPath(detail::NavWorld& world, std::uint32_t targetRef, const Vector3& target)
{
    dtCrowdAgent& ag = *world.Crowd().getEditableAgent(m_index);
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return false;
    if (ag.partial)
    {
        // Searching toward an unreachable goal visits everything reachable: do it now and then,
        // not every frame the goal moves.
        if (targetRef != ag.targetRef && ag.targetReplanTime >= kPartialReplanInterval) return false;
        ag.targetRef = targetRef;
        dtVcopy(ag.targetPos, &target.x);
        m_destination = target;
        return true;
    }
    // Extending keeps the path valid but not shortest; plan anew once the goal has wandered off.
    const float moved = glm::length(target - m_destination);
    // A goal 20 m away may drift 5 m before a new search; at 4 m the floor of 2 m applies instead
    // of 1 m. Drift adds up the distance travelled, so a goal that circles back also uses it up.
    if (m_drift + moved > std::max(kMinReplanDrift, kReplanDriftFraction * glm::length(target - m_navPosition)))
        return false;
    const dtQueryFilter& filter = world.Filter(m_filterIndex);
    if (!ag.corridor.moveTargetPosition(&target.x, &world.Query(), &filter)) return false;
    // The target slides along the surface and can stop at a wall. Ending over 1 cm off, or on
    // another polygon, means the corridor does not lead to the goal.
    if (Distance2D(ag.corridor.getTarget(), target) > 0.01f || ag.corridor.getLastPoly() != targetRef) return false;
    // The surface move keeps the old height; put the end exactly on the new point.
    dtPolyRef path[detail::kCorridorMaxPath];
    const int count = ag.corridor.getPathCount();
    // setCorridor copies into the corridor's own buffer, so the polygons are handed over from a
    // separate array to keep source and destination apart.
    std::copy_n(ag.corridor.getPath(), count, path);
    ag.corridor.setCorridor(&target.x, path, count);
    ag.targetRef = targetRef;
    dtVcopy(ag.targetPos, &target.x);
    RefreshCorners(world, ag);
    m_destination = target;
    m_drift += moved;
    return true;
}

bool NavMeshAgent::HasPath() const { return HasPathIn(Nav().World()); }

bool NavMeshAgent::HasPathIn(detail::NavWorld& world) const
{
    // The slot is checked first because getAgent needs a valid index. m_hasPath alone is not
    // enough: the crowd can fail a later re-plan by itself.
    if (m_index < 0 || !m_hasPath) return false;
    return world.Crowd().getAgent(m_index)->targetState != DT_CROWDAGENT_TARGET_FAILED;
}

bool NavMeshAgent::PathPending() const
{
    return m_index >= 0 && Pending(Nav().World().Crowd().getAgent(m_index)->targetState);
}

void NavMeshAgent::ResetPath()
{
    if (m_index >= 0) Nav().World().Crowd().resetMoveTarget(m_index);
    m_hasPath = false;
    m_remainingValid = false;
}

Vector3 NavMeshAgent::SteeringTarget() const
{
    detail::NavWorld& world = Nav().World();
    if (!HasPathIn(world)) return m_navPosition;
    const dtCrowdAgent& ag = *world.Crowd().getAgent(m_index);
    // No corners are left when the agent is practically at the end, so the corridor's target
    // stands in.
    return ag.ncorners > 0 ? ToVector(ag.cornerVerts) : ToVector(ag.corridor.getTarget());
}

// Adds up the legs through the crowd's few upcoming corners. From (0,0,0) via (3,0,0) to (3,0,4)
// it gives 3 + 4 = 7 m. When `reachesEnd` comes back false the path goes on, and the sum is only a
// lower bound.
float NavMeshAgent::CornerDistance(detail::NavWorld& world, bool& reachesEnd) const
{
    const dtCrowdAgent& ag = *world.Crowd().getAgent(m_index);
    if (ag.ncorners == 0)
    {
        reachesEnd = true;
        return glm::length(ToVector(ag.corridor.getTarget()) - m_navPosition);
    }
    float sum = 0;
    Vector3 from = m_navPosition;
    for (int i = 0; i < ag.ncorners; ++i)
    {
        const Vector3 corner = ToVector(&ag.cornerVerts[i * 3]);
        sum += glm::length(corner - from);
        from = corner;
    }
    reachesEnd = (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    return sum;
}

float NavMeshAgent::RemainingDistance() const { return RemainingIn(Nav().World()); }

float NavMeshAgent::RemainingIn(detail::NavWorld& world) const
{
    if (!HasPathIn(world)) return 0;
    if (m_remainingValid) return m_remaining;
    bool reachesEnd = false;
    m_remaining = CornerDistance(world, reachesEnd);
    if (!reachesEnd)
    {
        // The end lies past the crowd's corner window: pull the whole corridor straight.
        const dtCrowdAgent& ag = *world.Crowd().getAgent(m_index);
        float corners[(detail::kCorridorMaxPath + 1) * 3];
        int count = 0;
        world.Query().findStraightPath(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(),
                                       ag.corridor.getPathCount(), corners, nullptr, nullptr, &count,
                                       detail::kCorridorMaxPath + 1);
        float sum = 0;
        Vector3 from = m_navPosition;
        for (int i = 0; i < count; ++i)
        {
            const Vector3 corner = ToVector(&corners[i * 3]);
            sum += glm::length(corner - from);
            from = corner;
        }
        // Adds nothing when the last corner is the target; if the corner list stops short, the
        // rest is counted as a straight line.
        m_remaining = sum + glm::length(ToVector(ag.corridor.getTarget()) - from);
    }
    m_remainingValid = true;
    return m_remaining;
}

// --- Motion ---

Vector3 NavMeshAgent::Velocity() const
{
    return m_index >= 0 ? ToVector(Nav().World().Crowd().getAgent(m_index)->vel) : Vector3(0);
}

Vector3 NavMeshAgent::DesiredVelocity() const
{
    return m_index >= 0 ? ToVector(Nav().World().Crowd().getAgent(m_index)->nvel) : Vector3(0);
}

bool NavMeshAgent::Warp(const Vector3& position)
{
    if (!IsActiveAndEnabled()) return false;
    NavigationSystem& nav = Nav();
    detail::NavWorld& world = nav.World();
    dtPolyRef ref;
    Vector3 point;
    // Checked before leaving, so a failed warp keeps the agent's slot, position and path.
    if (!world.HasMesh() ||
        !world.FindNearest(position, world.Filter(world.FilterIndex(m_areaMask)), detail::kQueryHalfExtents, ref,
                           point))
        return false;
    Leave(&world);
    return nav.Place(*this, point);
}

// Picks the top speed from which the agent can still stop in time, v = sqrt(2 * a * d). With speed
// 3.5 and acceleration 8, braking starts 0.77 m before the stopping point; at 0.25 m left the
// limit is 2 m/s.
float NavMeshAgent::BrakedSpeed(detail::NavWorld& world) const
{
    if (m_isStopped) return 0;
    if (!HasPathIn(world)) return m_speed;
    // Braking distance at full speed; the exact remaining distance matters only inside it.
    const float brake = m_acceleration > 0 ? m_speed * m_speed / (2 * m_acceleration) : 0;
    bool reachesEnd = false;
    const float lowerBound = CornerDistance(world, reachesEnd);
    // The lower bound already lies outside the braking zone, which spares pulling the whole
    // corridor straight.
    if (!reachesEnd && lowerBound > m_stoppingDistance + brake) return m_speed;
    const float left = RemainingIn(world) - m_stoppingDistance;
    if (left <= 0) return 0;
    return std::min(m_speed, std::sqrt(2 * m_acceleration * left));
}

// --- Per-frame simulation (called by NavigationSystem) ---

void NavMeshAgent::BeforeCrowdUpdate(detail::NavWorld& world)
{
    dtCrowdAgent& ag = *world.Crowd().getEditableAgent(m_index);
    // A transform that differs from the last written value was moved by someone else. The corridor
    // follows it along the surface, and npos must be updated too because the crowd moves the agent
    // on from there.
    if (m_updatePosition && glm::length(transform().Position() - m_written) > kMovedEpsilon)
    {
        const Vector3 wanted = transform().Position() - Vector3(0, m_baseOffset, 0);
        ag.corridor.movePosition(&wanted.x, &world.Query(), world.Crowd().getFilter(m_filterIndex));
        dtVcopy(ag.npos, ag.corridor.getPos());
        m_navPosition = ToVector(ag.npos);
        m_remainingValid = false;
    }
    // Sent every frame, which is why the setters for speed, radius and the like only store their
    // values.
    const dtCrowdAgentParams params =
        CrowdParams(m_radius, m_height, m_acceleration, BrakedSpeed(world), m_filterIndex);
    world.Crowd().updateAgentParameters(m_index, &params);
}

void NavMeshAgent::AfterCrowdUpdate(detail::NavWorld& world, float dt)
{
    const dtCrowdAgent& ag = *world.Crowd().getAgent(m_index);
    m_navPosition = ToVector(ag.npos);
    m_remainingValid = false;
    if (m_updatePosition) WritePosition();
    if (m_updateRotation)
    {
        // Vertical speed is left out so that slopes do not tilt the agent. At 120 degrees per
        // second and a 1/60 s frame it turns at most 2 degrees.
        const Vector3 heading(ag.vel[0], 0, ag.vel[2]);
        if (glm::length(heading) > kTurnMinSpeed)
            transform().SetRotation(
                math::RotateTowards(transform().Rotation(), math::LookRotation(heading), m_angularSpeed * dt));
    }
}

void NavMeshAgent::WritePosition()
{
    transform().SetPosition(m_navPosition + Vector3(0, m_baseOffset, 0));
    // Read back rather than computed, so rounding inside the transform is not mistaken for a move
    // from outside.
    m_written = transform().Position();
}

// --- Transform coupling and areas ---

void NavMeshAgent::SetUpdatePosition(bool on)
{
    const bool wasOn = m_updatePosition;
    m_updatePosition = on;
    // Without this write, the gap that grew while updates were off would look like an outside move
    // and pull the agent back to its transform.
    if (on && !wasOn && m_index >= 0) WritePosition();
}

void NavMeshAgent::SetBaseOffset(float offset)
{
    m_baseOffset = offset;
    if (m_updatePosition && m_index >= 0) WritePosition();
}

void NavMeshAgent::SetAreaMask(int mask)
{
    m_areaMask = mask;
    // The crowd receives the new index in the next BeforeCrowdUpdate. A current path is not
    // planned again here, and an agent off the mesh gets its index in Join.
    if (m_index >= 0) m_filterIndex = Nav().World().FilterIndex(mask);
}
} // namespace platform
