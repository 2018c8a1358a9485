#pragma once
// An agent that plans paths on the navmesh and walks them, avoiding other agents.
#include "platform/navigation/NavMesh.h"
#include "platform/runtime/Component.h"

#include <algorithm>
#include <cstdint>

namespace platform
{
namespace detail
{
class NavWorld;
}

/// Joins the navmesh when enabled, at the point nearest its transform (minus the base offset).
/// Moving the transform from outside moves the agent along the mesh surface toward the new
/// position (walls stop it); use Warp to jump.
class NavMeshAgent final : public Component
{
public:
    // --- Destination and path ---
    /// Plans a path to the navmesh point nearest `target` at once, so the remaining distance and
    /// steering target are valid in the same frame. A destination that moves a little extends
    /// the current path; one that moves far is planned anew. False when the agent or the target
    /// is off the mesh (the current path is kept then).
    bool SetDestination(const Vector3& target);
    /// The navmesh point the path leads to.
    Vector3 Destination() const { return m_destination; }
    bool HasPath() const;
    /// True only while the agent itself re-plans an invalidated path; never after SetDestination.
    bool PathPending() const;
    /// Drops the path; the agent slows to a halt.
    void ResetPath();
    /// The next corner of the path (the end when it is the next corner); the agent's position without a path.
    Vector3 SteeringTarget() const;
    /// Length of the path from the agent to its end; 0 without a path. [Units: m]
    float RemainingDistance() const;

    // --- Motion ---
    /// [Units: m/s] [Limit: >= 0]
    float Speed() const { return m_speed; }
    void SetSpeed(float v) { m_speed = std::max(0.0f, v); }
    /// [Units: m/s^2] [Limit: >= 0]
    float Acceleration() const { return m_acceleration; }
    void SetAcceleration(float v) { m_acceleration = std::max(0.0f, v); }
    /// Turn rate used when it rotates its transform. [Units: degrees/s]
    float AngularSpeed() const { return m_angularSpeed; }
    void SetAngularSpeed(float v) { m_angularSpeed = std::max(0.0f, v); }
    /// The agent brakes to a halt this far (along the path) from the end. [Units: m] [Limit: >= 0]
    float StoppingDistance() const { return m_stoppingDistance; }
    void SetStoppingDistance(float v) { m_stoppingDistance = std::max(0.0f, v); }
    /// A stopped agent keeps its path but slows to a halt.
    bool IsStopped() const { return m_isStopped; }
    void SetIsStopped(bool stopped) { m_isStopped = stopped; }
    /// Current velocity. [Units: m/s]
    Vector3 Velocity() const;
    /// Velocity it steers for, avoidance included. [Units: m/s]
    Vector3 DesiredVelocity() const;
    /// Position on the navmesh (no base offset); leads the transform when position updates are off.
    Vector3 NextPosition() const { return m_navPosition; }
    /// Jumps to the navmesh point nearest `position` and re-plans any path; false when off the mesh.
    bool Warp(const Vector3& position);
    bool IsOnNavMesh() const { return m_index >= 0; }

    // --- Transform coupling ---
    /// When on, the agent writes its position (plus base offset) to its transform every frame.
    bool UpdatePosition() const { return m_updatePosition; }
    void SetUpdatePosition(bool on);
    /// When on, the agent turns its transform toward its horizontal velocity at AngularSpeed.
    bool UpdateRotation() const { return m_updateRotation; }
    void SetUpdateRotation(bool on) { m_updateRotation = on; }
    /// Height of the transform above the agent's navmesh position. [Units: m]
    float BaseOffset() const { return m_baseOffset; }
    void SetBaseOffset(float offset);

    // --- Shape and areas ---
    /// [Units: m] [Limit: > 0]
    float Radius() const { return m_radius; }
    void SetRadius(float r) { m_radius = std::max(0.01f, r); }
    /// [Units: m] [Limit: > 0]
    float Height() const { return m_height; }
    void SetHeight(float h) { m_height = std::max(0.01f, h); }
    /// Bit i set: area i is walkable for this agent.
    int AreaMask() const { return m_areaMask; }
    void SetAreaMask(int mask);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    enum class JoinResult
    {
        Joined,
        OffMesh,
        CrowdFull
    };
    JoinResult Join(detail::NavWorld& world, const Vector3& position);
    void Leave(detail::NavWorld* world);
    void BeforeCrowdUpdate(detail::NavWorld& world);
    void AfterCrowdUpdate(detail::NavWorld& world, float dt);
    /// Where the agent stands for (re)joining: its navmesh position once placed, else its transform's.
    Vector3 JoinPosition() const;

    bool Plan(detail::NavWorld& world, std::uint32_t targetRef, const Vector3& target);
    bool ExtendPath(detail::NavWorld& world, std::uint32_t targetRef, const Vector3& target);
    bool HasPathIn(detail::NavWorld& world) const;
    float RemainingIn(detail::NavWorld& world) const;
    float CornerDistance(detail::NavWorld& world, bool& reachesEnd) const;
    float BrakedSpeed(detail::NavWorld& world) const;
    void WritePosition();

    // Settings
    float m_speed = 3.5f;
    float m_acceleration = 8.0f;
    float m_angularSpeed = 120.0f;
    float m_stoppingDistance = 0.0f;
    float m_baseOffset = 0.0f;
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_areaMask = NavMesh::AllAreas;
    bool m_isStopped = false;
    bool m_updatePosition = true;
    bool m_updateRotation = true;

    // Simulation state
    int m_index = -1; // crowd slot; -1 while off the mesh
    int m_filterIndex = 0;
    bool m_hasPath = false;
    Vector3 m_requested{0};   // last target handed to SetDestination
    Vector3 m_destination{0}; // its navmesh point
    float m_drift = 0;        // how far the destination moved since the last full plan [m]
    Vector3 m_navPosition{0};
    Vector3 m_written{0}; // transform position last written, to notice moves from outside
    mutable float m_remaining = 0;
    mutable bool m_remainingValid = false;
};
} // namespace platform
