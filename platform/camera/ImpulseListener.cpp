/*
 * Reads the shakes from the camera system by channel and scales their sum.
 */
#include "platform/camera/ImpulseListener.h"

#include "platform/camera/CameraSystem.h"

namespace platform
{
Vector3 ImpulseListener::Displacement(const Vector3& position) const
{
    return CameraSystem::Get().ImpulseAt(position, channelMask, use2DDistance) * gain;
}
} // namespace platform
