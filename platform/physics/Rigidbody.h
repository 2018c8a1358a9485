#pragma once
// A simulated body: velocity, forces, mass, gravity, axis locks and kinematic motion.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <memory>

namespace platform
{
namespace detail
{
struct BodyState;
class World;
} // namespace detail

/// How AddForce / AddTorque values turn into velocity at the next step.
enum class ForceMode
{
    /// Newtons (newton-metres), spread over the step: dv = F / m * dt.
    Force,
    /// m/s^2 regardless of mass: dv = a * dt.
    Acceleration,
    /// Newton-seconds at once: dv = J / m.
    Impulse,
    /// m/s at once regardless of mass: dv = v.
    VelocityChange
};

/// World-axis locks, combined as a bit mask.
enum class RigidbodyConstraints : int
{
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a)
{
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) &
                                             static_cast<int>(RigidbodyConstraints::FreezeAll));
}
/// Whether every lock in `flags` is set in `c`.
constexpr bool HasConstraints(RigidbodyConstraints c, RigidbodyConstraints flags)
{
    return (c & flags) == flags;
}

/// Whether drawing smooths the body between physics steps.
enum class RigidbodyInterpolation
{
    None,
    Interpolate
};

/// The body's shape is the first enabled, non-trigger, convex collider on its own object; every
/// other collider on it or below it follows its transform and never collides with the body itself.
/// The transform always holds the simulated pose; moving the transform by hand teleports the body
/// (velocity kept) before the next step.
class Rigidbody final : public Component
{
public:
    Rigidbody();
    ~Rigidbody() override;

    // --- Motion ---
    /// [Units: m/s] Locked axes stay zero.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// [Units: rad/s] Locked axes stay zero.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);
    /// Accumulates until the next step, whatever SetVelocity does meanwhile. Ignored while kinematic.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// World-space torque; accumulates like AddForce.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // --- Pose ---
    /// Simulated pose of the body (the transform's, as of the last step or hand move).
    Vector3 Position() const;
    Quaternion Rotation() const;
    /// Moves the body at the next step: kinematic bodies sweep there (pushing what they meet),
    /// others are placed there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // --- Properties ---
    /// [Units: kg] [Limit: > 0] Changeable at run time; pending forces use the mass at the step.
    float Mass() const { return m_mass; }
    void SetMass(float mass);
    /// Linear damping: speed shrinks by 1 / (1 + drag * dt) each step. [Limit: >= 0]
    float Drag() const { return m_drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return m_useGravity; }
    void SetUseGravity(bool use);
    /// A kinematic body moves only by MovePosition / MoveRotation or its transform, and pushes others.
    bool IsKinematic() const { return m_kinematic; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints Constraints() const { return m_constraints; }
    /// Locks take effect at once: locked velocity components are zeroed.
    void SetConstraints(RigidbodyConstraints constraints);
    RigidbodyInterpolation Interpolation() const { return m_interpolation; }
    void SetInterpolation(RigidbodyInterpolation interpolation);

    // --- Sleep ---
    bool IsSleeping() const;
    /// Stops the body until something wakes it (a force, a velocity, a hand move, a collision).
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::World;

    std::unique_ptr<detail::BodyState> m_state;
    float m_mass = 1;
    float m_drag = 0;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_kinematic = false;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
    RigidbodyInterpolation m_interpolation = RigidbodyInterpolation::None;
};
} // namespace platform
