#include "content/characters/CapeChain.h"

#include "platform/animation/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

#include <algorithm>
#include <cmath>

namespace content::characters
{
using namespace platform;

namespace
{
constexpr float kGravity = 9.81f;
// Springs are stepped at no more than this, so a slow frame cannot make them blow up. [Units: s]
constexpr float kMaxStep = 1.0f / 120;
} // namespace

CapeChain::CapeChain(std::vector<Transform*> segments)
{
    for (Transform* s : segments) m_segments.emplace_back(*s);
    m_angle.assign(m_segments.size(), minAngle);
    m_rate.assign(m_segments.size(), 0);
}

void CapeChain::Start()
{
    m_animator = GetComponent<Animator>();
    m_lastPosition = transform().Position();
    std::fill(m_angle.begin(), m_angle.end(), minAngle);
}

float CapeChain::SettledAngle(const Vector3& velocity) const
{
    // In the character's own upright plane: forward motion blows the cloth back, falling lifts it.
    const float forward = glm::dot(velocity, transform().Forward());
    const float speed = glm::length(velocity);
    const float back = drag * kGravity * std::max(forward, 0.0f) * speed;
    const float down = kGravity + drag * kGravity * velocity.y * speed;
    return std::clamp(std::atan2(back, down) * math::Rad2Deg, minAngle, maxAngle);
}

void CapeChain::LateUpdate()
{
    const float dt = Time::DeltaTime();
    if (dt <= 0) return;
    const Vector3 position = transform().Position();
    Vector3 velocity = (position - m_lastPosition) / dt;
    m_lastPosition = position;
    // Moving in place (root motion not applied) still counts: the animation says how fast.
    if (const Animator* a = m_animator.Get(); a && glm::length(a->Velocity()) > glm::length(velocity))
        velocity = a->Velocity();
    const float settled = SettledAngle(velocity);
    const float ripple = flutterAngle * math::Clamp01(glm::length(Vector3(velocity.x, 0, velocity.z)) / 5);

    const int steps = static_cast<int>(std::ceil(dt / kMaxStep));
    const float h = dt / static_cast<float>(steps);
    for (int s = 0; s < steps; ++s)
    {
        m_phase = std::fmod(m_phase + flutterRate * h, 6.2831853f);
        float w = stiffness;
        for (size_t i = 0; i < m_angle.size(); ++i, w *= softening)
        {
            const float wave = ripple * static_cast<float>(i) * std::sin(m_phase - 0.9f * static_cast<float>(i));
            const float pull = w * w * (settled + wave - m_angle[i]) - 2 * damping * w * m_rate[i];
            m_rate[i] += pull * h;
            m_angle[i] = std::clamp(m_angle[i] + m_rate[i] * h, minAngle, maxAngle);
        }
    }
    // Each segment turns relative to the one above it.
    float above = 0;
    for (size_t i = 0; i < m_segments.size(); ++i)
    {
        if (Transform* t = m_segments[i].Get()) t->SetLocalRotation(math::Euler(m_angle[i] - above, 0, 0));
        above = m_angle[i];
    }
}
} // namespace content::characters
