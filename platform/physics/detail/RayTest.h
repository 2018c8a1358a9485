#pragma once
// Ray tests as the world's queries make them (private to platform/physics).
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <vector>

namespace platform::detail
{
/// One ray against one object with `shape` at `pose`: no hit when the ray starts inside it (for
/// boxes, spheres and capsules this is decided before any exact test); exact hits for those three
/// shapes, Bullet's own test for the others. Hits go to `result` as fractions of from -> to.
void RayTestObject(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                   const btCollisionShape& shape, const btTransform& pose,
                   btCollisionWorld::RayResultCallback& result);
/// Every object in the broadphase whose box the ray crosses and that `result` accepts, except
/// those whose box starts beyond the nearest hit found so far.
void RayTestWorld(btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                  btCollisionWorld::RayResultCallback& result);
/// The same test against `proxies` only, in their order: the ones one walk of the broadphase
/// gathered for several rays close together.
void RayTestProxies(const std::vector<const btBroadphaseProxy*>& proxies, const btVector3& from,
                    const btVector3& to, btCollisionWorld::RayResultCallback& result);
} // namespace platform::detail
