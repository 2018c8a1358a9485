#pragma once
// A cape as a short chain of cloth segments, each on a damped spring: it hangs under its weight
// at rest, trails in the wind of the character's own motion and swings on when he stops.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <vector>

namespace platform
{
class Animator;
class Transform;
} // namespace platform

namespace content::characters
{
class CapeChain : public platform::Component
{
public:
    /// `segments`, top first, each a child of the one before; they swing about their local X axis.
    explicit CapeChain(std::vector<platform::Transform*> segments);

    /// Wind drag against the cloth's weight: the angle it trails at grows with speed squared. [Units: s²/m²·g]
    float drag = 0.025f;
    /// Spring rate of the top segment; lower segments are softer, so they lag. [Units: rad/s]
    float stiffness = 14;
    /// Each segment's spring rate as a share of the one above. [Limit: 0-1]
    float softening = 0.8f;
    /// Share of critical damping: below 1 the cloth swings a little past its angle. [Limit: > 0]
    float damping = 0.6f;
    /// The cloth never folds into the back, nor further than this from hanging. [Units: degrees]
    float minAngle = 2;
    float maxAngle = 110;
    /// Ripple at speed, growing down the chain. [Units: degrees, rad/s]
    float flutterAngle = 4;
    float flutterRate = 11;

    /// Each segment's angle from hanging straight down, towards the back. [Units: degrees]
    const std::vector<float>& Angles() const { return m_angle; }

    void Start() override;
    void LateUpdate() override;

private:
    /// The angle the wind and the cloth's weight settle it at. [Units: degrees]
    float SettledAngle(const platform::Vector3& velocity) const;

    std::vector<platform::Ref<platform::Transform>> m_segments;
    platform::Ref<platform::Animator> m_animator;
    platform::Vector3 m_lastPosition{0};
    std::vector<float> m_angle, m_rate;
    float m_phase = 0;
};
} // namespace content::characters
