/*
 * Fronts a Bullet body whose simulation state lives in BodyState. Enabling registers that state
 * with the current world and disabling removes it; many calls do nothing, or only store a value,
 * while unregistered. Velocities go straight to the Bullet body, forces and move targets wait in
 * the state for the step, and changes to mass, gravity, kinematic mode or locks make the world
 * refresh the body.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/detail/World.h"
#include "platform/runtime/Transform.h"

namespace platform
{
Rigidbody::Rigidbody() : m_state(std::make_unique<detail::BodyState>(*this)) {}

Rigidbody::~Rigidbody()
{
    // The world must not keep a reference to state that is about to be freed.
    if (m_state->registered) detail::CurrentWorld().Remove(*m_state);
}

void Rigidbody::OnEnable()
{
    detail::CurrentWorld().Add(*m_state);
}

void Rigidbody::OnDisable()
{
    detail::CurrentWorld().Remove(*m_state);
}

// --- Motion ---

Vector3 Rigidbody::Velocity() const
{
    return detail::FromBt(m_state->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& velocity)
{
    if (m_kinematic) return;
    // The factor works per axis: with Y locked, (3, 2, 1) is stored as (3, 0, 1).
    m_state->body->setLinearVelocity(detail::ToBt(velocity) * detail::LinearFactor(m_constraints));
    // A sleeping body would not act on its new velocity. An unregistered one keeps the value
    // without being woken.
    if (m_state->registered) m_state->body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const
{
    return detail::FromBt(m_state->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity)
{
    if (m_kinematic) return;
    m_state->body->setAngularVelocity(detail::ToBt(velocity) * detail::AngularFactor(m_constraints));
    if (m_state->registered) m_state->body->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode)
{
    if (!m_state->registered || m_kinematic) return;
    // One sum per mode, since each turns into velocity differently: impulses of 2 and 3 add up to
    // 5, which on a 2 kg body gives 2.5 m/s.
    m_state->force[static_cast<size_t>(mode)] += force;
    m_state->pending = true;
    m_state->body->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode)
{
    if (!m_state->registered || m_kinematic) return;
    m_state->torque[static_cast<size_t>(mode)] += torque;
    m_state->pending = true;
    m_state->body->activate(true);
}

// --- Pose ---

Vector3 Rigidbody::Position() const
{
    if (!m_state->registered) return transform().Position();
    // Syncing first lets a transform moved by hand since the last step show in the answer.
    detail::CurrentWorld().SyncBody(*m_state);
    return detail::FromBt(m_state->TransformPose().getOrigin());
}

Quaternion Rigidbody::Rotation() const
{
    if (!m_state->registered) return transform().Rotation();
    detail::CurrentWorld().SyncBody(*m_state);
    return glm::normalize(detail::FromBt(m_state->TransformPose().getRotation()));
}

void Rigidbody::MovePosition(const Vector3& position)
{
    if (!m_state->registered) return;
    // Only the target is stored, so a second call before the step replaces the first. Rotation has
    // its own target, and either can be set alone.
    m_state->movePosition = position;
    m_state->body->activate(true);
}

void Rigidbody::MoveRotation(const Quaternion& rotation)
{
    if (!m_state->registered) return;
    m_state->moveRotation = rotation;
    m_state->body->activate(true);
}

// --- Properties ---

void Rigidbody::SetMass(float mass)
{
    // Bullet treats mass 0 as a static body, so zero, negative and NaN values become a tiny
    // positive mass.
    mass = mass > 1e-7f ? mass : 1e-7f;
    if (mass == m_mass) return;
    m_mass = mass;
    if (m_state->registered) detail::CurrentWorld().Refresh(*m_state);
}

void Rigidbody::SetDrag(float drag)
{
    // A negative drag would make the body speed up. With drag 1 and a step of 0.02 s, speed is
    // divided by 1.02.
    m_drag = std::max(drag, 0.0f);
    m_state->dampingStep = 0;
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_angularDrag = std::max(drag, 0.0f);
    m_state->dampingStep = 0;
}

void Rigidbody::SetUseGravity(bool use)
{
    if (use == m_useGravity) return;
    m_useGravity = use;
    if (m_state->registered) detail::CurrentWorld().Refresh(*m_state);
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    if (kinematic == m_kinematic) return;
    m_kinematic = kinematic;
    if (m_state->registered) detail::CurrentWorld().Refresh(*m_state);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints)
{
    if (constraints == m_constraints) return;
    m_constraints = constraints;
    btRigidBody& r = *m_state->body;
    // Motion along a newly locked axis is dropped now, not at the next step; unlocking later
    // doesn't bring it back.
    r.setLinearVelocity(r.getLinearVelocity() * detail::LinearFactor(constraints));
    r.setAngularVelocity(r.getAngularVelocity() * detail::AngularFactor(constraints));
    if (m_state->registered) detail::CurrentWorld().Refresh(*m_state);
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation interpolation)
{
    m_interpolation = interpolation;
    m_state->interpolate = interpolation == RigidbodyInterpolation::Interpolate;
    // Otherwise the object could stay drawn at its last interpolated pose.
    if (interpolation == RigidbodyInterpolation::None) transform().ClearRenderOverride();
}

// --- Sleep ---

bool Rigidbody::IsSleeping() const
{
    return m_state->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep()
{
    if (!m_state->registered || m_kinematic) return;
    btRigidBody& r = *m_state->body;
    // Speeds are cleared before the state changes, so a later wake-up starts from rest.
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
    r.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp()
{
    if (m_state->registered) m_state->body->activate(true);
}
} // namespace platform
