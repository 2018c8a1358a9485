/*
 * Turns an object by right-multiplying its local rotation, so a tilted dish spins about its tilted
 * axis.
 */
#include "effects/RadarRotator.h"

#include "platform/runtime/Transform.h"

namespace game
{
void RadarRotator::FixedUpdate()
{
    transform().SetLocalRotation(transform().LocalRotation() *
                                 platform::math::AngleAxis(rotationSpeed, platform::math::Up()));
}
} // namespace game
