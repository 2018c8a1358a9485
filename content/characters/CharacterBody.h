#pragma once
// The physical body every walking character shares: a capsule that rides above kerbs and the
// ground rays that carry it up and down them.
#include "content/characters/CharacterLook.h"

namespace platform
{
class GameObject;
class Rigidbody;
} // namespace platform

namespace content::characters
{
// The capsule's bottom rides this high above the feet, so kerbs pass under it while the ground
// check carries the character up and down. [Units: m]
inline constexpr float kCapsuleBottom = 0.3f;
inline constexpr float kCapsuleRadius = 0.35f;
// The ground rays reach from above the capsule's bottom (so a character resting on it still finds
// the ground) to below a kerb (so stepping down keeps it grounded). [Units: m]
inline constexpr float kGroundCheckDistance = 0.6f;
inline constexpr float kGroundCheckOffset = 0.3f;

/// An interpolated rigidbody and a capsule up to about the top of the head of `body`.
platform::Rigidbody& AddBody(platform::GameObject& character, const BodyProportions& body);
} // namespace content::characters
