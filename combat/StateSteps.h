#pragma once
// What every combat state behaviour shares: open windows on normalised time and pushes in the
// character's own frame.
#include "core/MinMax.h"

#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Math.h"

namespace game::StateSteps
{
/// Windows exclude both bounds: min < t < max.
inline bool Inside(const MinMax& window, float t) { return window.min < t && t < window.max; }

/// Applies `direction` (character-local) turned by the body's rotation, scaled by `scale`.
inline void Push(platform::Rigidbody* body, const platform::Vector3& direction, platform::ForceMode mode,
                 float scale = 1)
{
    if (body) body->AddForce(body->Rotation() * direction * scale, mode);
}
} // namespace game::StateSteps
