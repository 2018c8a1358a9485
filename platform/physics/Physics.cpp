/*
 * Free functions that pass each query or setting to the current world, which holds the state and
 * does the searching. The overlap queries first build a temporary Bullet shape and pose, so one
 * world routine serves both spheres and boxes. The world is looked up on every call and not kept
 * here.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/detail/World.h"

namespace platform::Physics
{
using detail::CurrentWorld;

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
             int layerMask, QueryTriggerInteraction q)
{
    return CurrentWorld().Raycast(origin, direction, &hit, maxDistance, layerMask, q);
}

// Shares the world's ray test with the overload above; the null pointer stands for the hit details
// this caller doesn't want.
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
             QueryTriggerInteraction q)
{
    return CurrentWorld().Raycast(origin, direction, nullptr, maxDistance, layerMask, q);
}

std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                   int layerMask, QueryTriggerInteraction q)
{
    return CurrentWorld().RaycastAll(origin, direction, maxDistance, layerMask, q);
}

int RaycastEach(std::span<const Vector3> origins, const Vector3& direction, std::span<RaycastHit> hits,
                float maxDistance, int layerMask, QueryTriggerInteraction q)
{
    return CurrentWorld().RaycastEach(origins, direction, hits, maxDistance, layerMask, q);
}

bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                float maxDistance, int layerMask, QueryTriggerInteraction q)
{
    return CurrentWorld().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, q);
}

std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                     QueryTriggerInteraction q)
{
    // Written as a negated comparison so that NaN is turned away along with negative radii. A
    // radius of 0 passes and tests a single point.
    if (!(radius >= 0)) return {};
    const btSphereShape sphere(radius);
    // A sphere looks the same from every side, so the pose needs only a position.
    return CurrentWorld().Overlap(sphere, btTransform(btQuaternion::getIdentity(), detail::ToBt(center)),
                                  layerMask, q);
}

std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                  const Quaternion& orientation, int layerMask, QueryTriggerInteraction q)
{
    // The sign of an extent doesn't matter, and a flat box keeps some thickness: (1, 0, -2)
    // becomes (1, 0.0005, 2).
    const btBoxShape box(detail::ToBt(glm::max(glm::abs(halfExtents), Vector3(0.0005f))));
    // Normalising lets callers pass a quaternion that has drifted from unit length.
    const btTransform pose(detail::ToBt(glm::normalize(orientation)), detail::ToBt(center));
    return CurrentWorld().Overlap(box, pose, layerMask, q);
}

Vector3 Gravity()
{
    return CurrentWorld().Gravity();
}
void SetGravity(const Vector3& gravity)
{
    CurrentWorld().SetGravity(gravity);
}
void IgnoreLayerCollision(int a, int b, bool ignore)
{
    CurrentWorld().IgnoreLayerCollision(a, b, ignore);
}

bool GetIgnoreLayerCollision(int a, int b)
{
    // A number outside the 32 layers counts as not ignored, and is answered before the world sees
    // it. For valid layers the world stores the opposite sense, hence the negation below.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !CurrentWorld().LayersCollide(a, b);
}

bool QueriesHitTriggers()
{
    return CurrentWorld().QueriesHitTriggers();
}
void SetQueriesHitTriggers(bool hit)
{
    CurrentWorld().SetQueriesHitTriggers(hit);
}
} // namespace platform::Physics
