#pragma once
// Scene queries (rays, sphere casts, overlaps) and the world's settings: gravity, the layer
// collision matrix and whether queries see triggers.
#include "platform/physics/LayerMask.h"
#include "platform/runtime/Math.h"

#include <cmath>
#include <span>
#include <vector>

namespace platform
{
class Collider;
class Rigidbody;
class Transform;

/// One query hit. The pointers are valid for the current frame only; hold Ref<T> to keep them.
struct RaycastHit
{
    /// Where the ray (or the swept sphere) touches the collider. [Units: m]
    Vector3 point{0};
    /// Unit surface normal at `point`, facing the query's origin.
    Vector3 normal{0};
    /// From the origin along the direction; for a sphere cast, how far the centre travelled. [Units: m]
    float distance = 0;
    Collider* collider = nullptr;
    /// The body the collider belongs to, or nullptr for static geometry.
    Rigidbody* rigidbody = nullptr;
    /// The body's transform when there is a body, else the collider's.
    Transform* transform = nullptr;
};

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction
{
    /// Follow Physics::QueriesHitTriggers().
    UseGlobal,
    Ignore,
    Collide
};

namespace Physics
{
// --- Queries ---
// Every query sees the current transforms (moved by hand or not), skips colliders that are
// disabled or whose object is inactive, and keeps to `layerMask`. A ray or a swept sphere never
// reports a collider its origin starts inside. Ranges are cut at 10 km.

/// Nearest hit along the ray. `direction` need not be unit length; a zero direction hits nothing.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = INFINITY,
             int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
inline bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITY,
                    int layerMask = DefaultRaycastLayers,
                    QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal)
{
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}
/// Whether anything is hit along the ray.
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = INFINITY,
             int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
/// Every collider along the ray, one hit each (its nearest), by distance.
std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                   float maxDistance = INFINITY, int layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
/// One Raycast from each origin along `direction`, answered as those calls would answer: hits[i]
/// for origins[i], its collider null where that ray meets nothing. Rays close together (a
/// character's ground probe) share one walk of the broadphase. Returns how many rays hit.
int RaycastEach(std::span<const Vector3> origins, const Vector3& direction, std::span<RaycastHit> hits,
                float maxDistance = INFINITY, int layerMask = DefaultRaycastLayers,
                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
/// First hit of a sphere of `radius` swept from `origin` along `direction`. [Units: m]
bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                float maxDistance = INFINITY, int layerMask = DefaultRaycastLayers,
                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
/// Colliders touching or inside the sphere, in creation order of the colliders.
std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
/// Colliders touching or inside the box, in creation order of the colliders.
std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                  const Quaternion& orientation = math::Identity(), int layerMask = AllLayers,
                                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

// --- World settings (reset with each engine) ---
/// [Units: m/s^2] Default (0, -9.81, 0).
Vector3 Gravity();
void SetGravity(const Vector3& gravity);
/// Whether bodies and triggers on layers `a` and `b` pass through each other. [Limit: 0-31]
void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool GetIgnoreLayerCollision(int a, int b);
/// What QueryTriggerInteraction::UseGlobal means. Default true.
bool QueriesHitTriggers();
void SetQueriesHitTriggers(bool hit);
} // namespace Physics
} // namespace platform
