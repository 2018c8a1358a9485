#pragma once
// Swings a two-piece cape back with the character's speed and lets its hem flutter.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace platform
{
class Animator;
class Transform;
} // namespace platform

namespace content::characters
{
class CapeSway : public platform::Component
{
public:
    CapeSway(platform::Transform& top, platform::Transform& hem);

    /// Hanging angle at rest. [Units: degrees]
    float restAngle = 6;
    /// Extra angle per metre per second of speed. [Units: degrees]
    float anglePerSpeed = 11;
    /// Extra angle per metre per second of falling. [Units: degrees]
    float anglePerFallSpeed = 8;
    /// [Units: degrees]
    float maxAngle = 80;
    /// How fast the cape follows its target angle. [Units: 1/s]
    float response = 6;
    /// [Units: degrees]
    float flutterAngle = 5;
    /// [Units: rad/s]
    float flutterRate = 9;

    void Start() override;
    void LateUpdate() override;

private:
    platform::Ref<platform::Transform> m_top, m_hem;
    platform::Ref<platform::Animator> m_animator;
    platform::Vector3 m_lastPosition{0};
    float m_angle = 0;
    float m_phase = 0;
};
} // namespace content::characters
