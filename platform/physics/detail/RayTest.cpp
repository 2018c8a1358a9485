/*
 * Casts one ray against collision objects, using closed-form entry tests for boxes, spheres and
 * capsules and Bullet's own test for other shapes. RayTestWorld walks the broadphase tree through
 * Walk, while RayTestProxies runs over a list gathered beforehand. Both hand each entry to
 * TestProxy, which filters it, checks its box against the reach left and then calls RayTestObject.
 * There the ray moves into the shape's frame and an Entry keeps the smallest parameter t. The
 * shared state is the callback's m_closestHitFraction: when a callback lowers it, farther entries
 * drop out.
 */
#include "platform/physics/detail/RayTest.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace platform::detail
{
namespace
{
/// A first entry into a part of a shape, in the shape's frame.
struct Entry
{
    // Infinity stands for no entry, so a missed shape fails the fraction check at the end of
    // RayTestObject.
    btScalar t = std::numeric_limits<btScalar>::infinity();
    btVector3 normal{0, 0, 0};
    void Take(btScalar at, const btVector3& n)
    {
        if (at < t)
        {
            t = at;
            normal = n;
        }
    }
};

/// Entry of o + t d (t >= 0) into the sphere at `c`, the origin being outside it.
void EnterSphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r, Entry& e)
{
    const btVector3 oc = o - c;
    const btScalar a = d.length2(), b = oc.dot(d), k = oc.length2() - r * r;
    // Solves a t^2 + 2 b t + k = 0, with b half the usual coefficient. For oc = (-5, 0, 0), d =
    // (10, 0, 0), r = 1: a = 100, b = -50, k = 24, disc = 100, t = (50 - 10) / 100 = 0.4, which is
    // x = -1.
    const btScalar disc = b * b - a * k;
    if (disc < 0 || a <= 0) return;
    const btScalar t = (-b - std::sqrt(disc)) / a;
    if (t >= 0) e.Take(t, (oc + d * t) / r);
}

bool InsideBox(const btVector3& p, const btVector3& half)
{
    return std::abs(p.x()) < half.x() && std::abs(p.y()) < half.y() && std::abs(p.z()) < half.z();
}

void EnterBox(const btVector3& o, const btVector3& d, const btVector3& half, Entry& e)
{
    // Each axis bounds t between two faces; near is the latest entry and far the earliest exit, so
    // the box is met only while near <= far.
    btScalar near = -std::numeric_limits<btScalar>::infinity(), far = std::numeric_limits<btScalar>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i)
    {
        if (std::abs(d[i]) < 1e-12f)
        {
            // Parallel to these two faces: an origin outside them stays outside, and dividing by
            // d[i] would be meaningless.
            if (std::abs(o[i]) > half[i]) return;
            continue;
        }
        btScalar t0 = (-half[i] - o[i]) / d[i], t1 = (half[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > near)
        {
            near = t0;
            axis = i;
        }
        far = std::min(far, t1);
    }
    // The axis stays -1 for a ray without length; a negative near puts the entry behind the
    // origin.
    if (axis < 0 || near > far || near < 0) return;
    btVector3 n(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    e.Take(near, n);
}

void EnterCapsule(const btVector3& o, const btVector3& d, int up, btScalar half, btScalar r, Entry& e)
{
    // A capsule is a cylinder and two spheres: the first entry into it is the first into any part.
    btVector3 top(0, 0, 0), bottom(0, 0, 0);
    top[up] = half;
    bottom[up] = -half;
    EnterSphere(o, d, top, r, e);
    EnterSphere(o, d, bottom, r, e);
    // The side, off the axis: |(o + t d) minus its axis part| = r.
    btVector3 oo = o, dd = d;
    oo[up] = 0;
    dd[up] = 0;
    const btScalar a = dd.length2(), b = oo.dot(dd), k = oo.length2() - r * r;
    const btScalar disc = b * b - a * k;
    // A ray along the axis cannot enter through the side; the spheres above have already covered
    // it.
    if (a <= 1e-12f || disc < 0) return;
    const btScalar t = (-b - std::sqrt(disc)) / a;
    const btScalar y = o[up] + d[up] * t;
    // Past either end of the segment the surface belongs to a sphere, not to the side.
    if (t >= 0 && y >= -half && y <= half) e.Take(t, (oo + dd * t) / r);
}
} // namespace

void RayTestObject(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                   const btCollisionShape& shape, const btTransform& pose,
                   btCollisionWorld::RayResultCallback& result)
{
    // A rigid pose keeps proportions, so t found in the shape's frame is also the fraction of from
    // -> to; only the normal needs turning back.
    const btVector3 o = pose.invXform(from);
    const btVector3 d = pose.invXform(to) - o;
    Entry e;
    switch (shape.getShapeType())
    {
    case BOX_SHAPE_PROXYTYPE:
    {
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        if (InsideBox(o, half)) return;
        EnterBox(o, d, half, e);
        break;
    }
    case SPHERE_SHAPE_PROXYTYPE:
    {
        const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
        if (o.length2() < r * r) return;
        EnterSphere(o, d, btVector3(0, 0, 0), r, e);
        break;
    }
    case CAPSULE_SHAPE_PROXYTYPE:
    {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        const int up = capsule.getUpAxis();
        const btScalar half = capsule.getHalfHeight(), r = capsule.getRadius();
        btVector3 axis(0, 0, 0);
        // Nearest point of the capsule's segment to the origin; closer to it than r means the ray
        // starts inside.
        axis[up] = std::clamp(o[up], -half, half);
        if ((o - axis).length2() < r * r) return;
        EnterCapsule(o, d, up, half, r, e);
        break;
    }
    default:
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to),
                                        const_cast<btCollisionObject*>(&object), &shape, pose,
                                        result);
        return;
    }
    // Negated so that NaN is refused along with infinity. The entry tests do not cap t at 1, so
    // this comparison is also what ends the ray.
    if (!(e.t <= result.m_closestHitFraction)) return;
    btCollisionWorld::LocalRayResult hit(&object, nullptr, pose.getBasis() * e.normal, e.t);
    result.addSingleResult(hit, true);
}

namespace
{
// One broadphase entry the ray may reach; false once nothing can be nearer than what was found.
bool TestProxy(const btBroadphaseProxy* proxy, const btVector3& from, const btVector3& to,
               btCollisionWorld::RayResultCallback& result)
{
    // Nothing can beat a hit at fraction 0.
    if (result.m_closestHitFraction == 0) return false;
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
    // A copy, because btRayAabb reads it as the limit and then overwrites it with the entry
    // fraction.
    btScalar reach = result.m_closestHitFraction;
    btVector3 normal;
    if (!btRayAabb(from, to, proxy->m_aabbMin, proxy->m_aabbMax, reach, normal)) return true;
    RayTestObject(from, to, *object, *object->getCollisionShape(), object->getWorldTransform(), result);
    return true;
}

struct Walk final : btBroadphaseRayCallback
{
    Walk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : from(from), to(to), result(result)
    {
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i)
        {
            // A zero component gets a huge inverse instead of a division by zero, as Bullet's own
            // ray callbacks do.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // Equals the ray's length, since dir is a unit vector.
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override { return TestProxy(proxy, from, to, result); }
    btVector3 from, to;
    btCollisionWorld::RayResultCallback& result;
};
} // namespace

void RayTestWorld(btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                  btCollisionWorld::RayResultCallback& result)
{
    Walk walk(from, to, result);
    broadphase.rayTest(from, to, walk);
}

void RayTestProxies(const std::vector<const btBroadphaseProxy*>& proxies, const btVector3& from,
                    const btVector3& to, btCollisionWorld::RayResultCallback& result)
{
    for (const btBroadphaseProxy* proxy : proxies)
        if (!TestProxy(proxy, from, to, result)) return;
}
} // namespace platform::detail
