/*
 * Each late frame turns the character's speed into a target angle, eases the stored angle towards
 * it and poses both pieces from the result. Start has to run first: it sets the position that the
 * first frame's speed is measured from.
 */
#include "content/characters/CapeSway.h"

#include "platform/animation/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

#include <algorithm>
#include <cmath>

namespace content::characters
{
using namespace platform;

CapeSway::CapeSway(Transform& top, Transform& hem) : m_top(top), m_hem(hem) {}

void CapeSway::Start()
{
    m_animator = GetComponent<Animator>();
    m_lastPosition = transform().Position();
    m_angle = restAngle;
}

void CapeSway::LateUpdate()
{
    const float dt = Time::DeltaTime();
    Transform* top = m_top.Get();
    Transform* hem = m_hem.Get();
    // Also keeps the division below from a zero time step.
    if (dt <= 0 || !top || !hem) return;
    const Vector3 position = transform().Position();
    const Vector3 moved = (position - m_lastPosition) / dt;
    m_lastPosition = position;
    // Moving in place (root motion not applied) still counts: the animation says how fast.
    const Vector3 animated = m_animator ? m_animator->Velocity() : Vector3(0);
    const float speed = std::max(glm::length(Vector3(moved.x, 0, moved.z)), glm::length(animated));
    // At 3 m/s on the level the target is 6 + 33 = 39 degrees; at 7 m/s it would be 83 and is held
    // at 80.
    const float target =
        std::min(restAngle + speed * anglePerSpeed + std::max(-moved.y, 0.0f) * anglePerFallSpeed, maxAngle);
    // The clamp stops a slow frame from overshooting: from 1/6 s on, the angle lands right on the
    // target.
    m_angle += (target - m_angle) * math::Clamp01(response * dt);
    m_phase = std::fmod(m_phase + flutterRate * dt, 6.2831853f);
    // The ripple never dies out: 1 degree at rest, 6 from 5 m/s up.
    const float flutter = std::sin(m_phase) * flutterAngle * (0.2f + math::Clamp01(speed / 5));
    top->SetLocalRotation(math::Euler(m_angle, 0, 0));
    hem->SetLocalRotation(math::Euler(m_angle * 0.3f + flutter, 0, 0));
}
} // namespace content::characters
