#pragma once
// Starts camera shakes from its object's position.
#include "platform/camera/ImpulseDefinition.h"
#include "platform/runtime/Component.h"

namespace platform
{
class ImpulseSource final : public Component
{
public:
    ImpulseDefinition impulseDefinition;
    /// Direction and strength of a shake started without one.
    Vector3 defaultVelocity{0, -1, 0};

    /// A shake with the default velocity.
    void GenerateImpulse();
    /// The default velocity times `force`.
    void GenerateImpulse(float force);
    void GenerateImpulse(const Vector3& velocity);
    void GenerateImpulseAt(const Vector3& position, const Vector3& velocity);
};
} // namespace platform
