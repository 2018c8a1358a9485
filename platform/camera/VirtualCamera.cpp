#include "platform/camera/VirtualCamera.h"

#include "platform/physics/Physics.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Transform.h"

#include <algorithm>
#include <cmath>

namespace platform
{
namespace
{
/// Share of the remaining way covered in `dt` by a lag that covers 99% of it in `time`.
float Damp(float time, float dt)
{
    if (dt < 0 || time <= 0) return 1;
    constexpr float kLn100 = 4.6051702f;
    return 1 - std::exp(-kLn100 * dt / time);
}
} // namespace

Transform* VirtualCamera::TrackedTarget() const { return follow ? follow.Get() : lookAt.Get(); }

void VirtualCamera::UpdateCameraState(float dt)
{
    Transform& self = transform();
    Vector3 position = self.Position();
    Quaternion rotation = self.Rotation();
    if (body == Body::ThirdPersonFollow && follow) PlaceThirdPerson(dt, position, rotation);
    if (aim == Aim::Composer && lookAt) rotation = Compose(dt, position, dt < 0 ? rotation : m_state.rotation);
    self.SetPositionAndRotation(position, rotation);
    m_state = {position, rotation, lens.fieldOfView};
}

void VirtualCamera::PlaceThirdPerson(float dt, Vector3& position, Quaternion& rotation)
{
    const ThirdPersonFollow& s = thirdPersonFollow;
    const Vector3 target = follow->Position();
    rotation = follow->Rotation();
    if (dt < 0)
        m_dampedTarget = target;
    else
    {
        // Lag per axis of the target's own frame, so sideways and forward motion can lag differently.
        Vector3 local = glm::inverse(rotation) * (target - m_dampedTarget);
        local *= Vector3(Damp(s.damping.x, dt), Damp(s.damping.y, dt), Damp(s.damping.z, dt));
        m_dampedTarget += rotation * local;
    }

    Vector3 shoulder = s.shoulderOffset;
    shoulder.x = -shoulder.x + 2 * shoulder.x * math::Clamp01(s.cameraSide);
    Vector3 hand = m_dampedTarget + rotation * (shoulder + Vector3(0, s.verticalArmLength, 0));
    const Vector3 back = rotation * Vector3(0, 0, -1);

    float wanted = s.cameraDistance;
    if (s.cameraCollisionFilter != 0)
    {
        RaycastHit hit;
        const Vector3 toHand = hand - m_dampedTarget;
        const float reach = glm::length(toHand);
        // Keep the hand out of a wall beside the target first, then the camera behind it.
        if (reach > 1e-4f && Physics::SphereCast(m_dampedTarget, s.cameraRadius, toHand / reach, hit, reach,
                                                  s.cameraCollisionFilter, QueryTriggerInteraction::Ignore))
            hand = m_dampedTarget + toHand / reach * hit.distance;
        if (Physics::SphereCast(hand, s.cameraRadius, back, hit, s.cameraDistance, s.cameraCollisionFilter,
                                QueryTriggerInteraction::Ignore))
            wanted = hit.distance;
    }
    if (dt < 0)
        m_distance = wanted;
    else
        m_distance += (wanted - m_distance) *
                      Damp(wanted < m_distance ? s.dampingIntoCollision : s.dampingFromCollision, dt);
    position = hand + back * m_distance;
}

Quaternion VirtualCamera::Compose(float dt, const Vector3& position, const Quaternion& current) const
{
    const Vector3 aimPoint = lookAt->Position() + lookAt->Rotation() * composer.trackedObjectOffset;
    const Vector3 toTarget = aimPoint - position;
    if (glm::length(toTarget) < 1e-4f) return current;

    // The level (roll-free) rotation that shows the target's direction at the wanted screen point:
    // solve the pitch first, then the yaw, for the point's direction in camera space (a, b, 1).
    const float aspect =
        Screen::Width() > 0 && Screen::Height() > 0 ? static_cast<float>(Screen::Width()) / Screen::Height() : 16.0f / 9;
    const float tanV = std::tan(lens.fieldOfView * 0.5f * math::Deg2Rad);
    const float a = (composer.screenPosition.x - 0.5f) * 2 * tanV * aspect;
    const float b = (composer.screenPosition.y - 0.5f) * 2 * tanV;
    const Vector3 d = glm::normalize(toTarget);
    const float n = std::sqrt(a * a + b * b + 1), r = std::sqrt(b * b + 1);
    const float pitch = std::acos(std::clamp(n * d.y / r, -1.0f, 1.0f)) - std::atan2(1.0f, b);
    const float yaw = std::atan2(d.x, d.z) - std::atan2(a, b * std::sin(pitch) + std::cos(pitch));
    const Quaternion desired = math::Euler(pitch * math::Rad2Deg, yaw * math::Rad2Deg, 0);
    if (dt < 0) return desired;

    // Damp the turn that is left, sideways and up-down apart, in the camera's own frame.
    Vector3 e = math::EulerAngles(glm::inverse(current) * desired);
    for (int i = 0; i < 3; ++i) e[i] = math::DeltaAngle(0, e[i]);
    const float h = Damp(composer.horizontalDamping, dt), v = Damp(composer.verticalDamping, dt);
    return current * math::Euler(e.x * v, e.y * h, e.z * h);
}
} // namespace platform
