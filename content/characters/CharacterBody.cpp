/*
 * Adds a rigidbody and a capsule whose height follows from the character's hip height.
 */
#include "content/characters/CharacterBody.h"

#include "content/characters/Skeleton.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"

namespace content::characters
{
using namespace platform;

Rigidbody& AddBody(GameObject& character, const BodyProportions& body)
{
    auto& rigidbody = character.AddComponent<Rigidbody>();
    rigidbody.SetInterpolation(RigidbodyInterpolation::Interpolate);
    auto& capsule = character.AddComponent<CapsuleCollider>();
    // With hips at 1 m the top is at 1.9 m, so the height is 1.6 m and the centre 1.1 m, which
    // leaves the lowest 0.3 m free.
    const float height = HipsHeight(body) * 1.9f - kCapsuleBottom;
    capsule.SetRadius(kCapsuleRadius);
    capsule.SetHeight(height);
    capsule.SetCenter({0, kCapsuleBottom + height * 0.5f, 0});
    return rigidbody;
}
} // namespace content::characters
