/*
 * Hands shakes to the camera system; the shorter overloads fill in the default velocity or this
 * object's position and end in GenerateImpulseAt.
 */
#include "platform/camera/ImpulseSource.h"

#include "platform/camera/CameraSystem.h"
#include "platform/runtime/Transform.h"

namespace platform
{
void ImpulseSource::GenerateImpulse() { GenerateImpulse(defaultVelocity); }

// A force of 2 doubles the displacement, a negative one reverses its direction.
void ImpulseSource::GenerateImpulse(float force) { GenerateImpulse(defaultVelocity * force); }

void ImpulseSource::GenerateImpulse(const Vector3& velocity) { GenerateImpulseAt(transform().Position(), velocity); }

void ImpulseSource::GenerateImpulseAt(const Vector3& position, const Vector3& velocity)
{
    CameraSystem::Get().AddImpulse(impulseDefinition, position, velocity);
}
} // namespace platform
