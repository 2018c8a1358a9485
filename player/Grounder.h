#pragma once
// Ground checker shared by characters: casts rays down around the character, eases its height
// onto the ground found and optionally tilts it to the slope.
#include "core/ScriptableObject.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Math.h"

#include <vector>

namespace platform
{
class Transform;
}

namespace game
{
class CharacterController;

class Grounder : public ScriptableObject
{
public:
    // --- Editor values ---
    /// Also tilt the character to the ground's slope.
    bool HandleRotation = false;
    /// Rate of the height smoothing. [Units: 1/s]
    float PositionSpeed = 0;
    /// Rate of the slope tilt. [Units: 1/s]
    float RotationSpeed = 0;
    /// Ray start points relative to the character, in its rotated frame. [Units: m]
    std::vector<platform::Vector3> GroundCheckOffset;
    /// Draw the rays as debug lines.
    bool Debuging = false;

    // --- Checking ---
    /// Casts one ray per offset from `m_GroundCheckDistance` above the character straight down,
    /// `m_GroundCheckDistance + m_GroundCheckDistanceOffset` long, against `GroundMask` (triggers
    /// ignored). On any hit the character's height eases toward the mean of the hit heights and
    /// its own, and true is returned; with no hit the transform is left alone. A given controller
    /// learns whether the ground is water. [Units: m]
    bool Grounded(platform::Transform& m_Transform, float m_GroundCheckDistance, float m_GroundCheckDistanceOffset,
                  int GroundMask, CharacterController* m_CharacterController) const;

private:
    // Kept between checks: every grounded character asks each frame, and a fresh pair of buffers
    // each time would cost two allocations per character per frame.
    mutable std::vector<platform::Vector3> m_Origins;
    mutable std::vector<platform::RaycastHit> m_Hits;
};
} // namespace game
