/*
 * A collider joins the physics world when enabled and leaves it when disabled or destroyed;
 * changes to its shape or trigger flag rebuild it there. Bounds, Raycast and ClosestPoint fetch
 * the shape through CurrentShape, which refreshes a stale one, and place it with the transform's
 * present pose. World scale is built into the shape, so poses carry only rotation and position.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/Geometry.h"
#include "platform/physics/detail/RayTest.h"
#include "platform/physics/detail/World.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace platform
{
namespace
{
uint64_t g_nextColliderId = 1;

/// The nearest enabled body on `g` or above it, whether or not it is in the world yet.
Rigidbody* EnabledBodyAbove(const GameObject& g)
{
    // A disabled body doesn't end the search; an enabled one further up still counts.
    for (const GameObject* o = &g; o; o = o->Parent())
        if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->Enabled()) return rb;
    return nullptr;
}
} // namespace

Collider::Collider() : m_state(std::make_unique<detail::ColliderState>(*this)), m_id(g_nextColliderId++) {}

Collider::~Collider()
{
    // The derived part is already destroyed here, so nothing on this path may call the virtual
    // BuildShape.
    if (m_state->registered) detail::CurrentWorld().Remove(*m_state, false);
}

void Collider::OnEnable()
{
    detail::CurrentWorld().Add(*m_state);
}

void Collider::OnDisable()
{
    detail::CurrentWorld().Remove(*m_state);
}

void Collider::SetIsTrigger(bool trigger)
{
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    if (m_state->registered) detail::CurrentWorld().Rebuild(*m_state);
}

void Collider::ShapeChanged()
{
    // Outside the world only the flag is set, so several setter calls cost one build, made when
    // CurrentShape is next asked.
    m_state->shapeDirty = true;
    if (m_state->registered) detail::CurrentWorld().Rebuild(*m_state);
}

Rigidbody* Collider::AttachedRigidbody() const
{
    // While registered, the body recorded in the state is the answer, even when it is null; the
    // hierarchy is searched only otherwise.
    if (m_state->registered) return m_state->body ? &m_state->body->owner : nullptr;
    return EnabledBodyAbove(gameObject());
}

bool Collider::IsStaticGeometry() const
{
    return Enabled() && gameObject().ActiveInHierarchy() && !m_isTrigger && !EnabledBodyAbove(gameObject());
}

Matrix4 Collider::ShapeFrame(Vector3* scale) const
{
    // Callers must apply the returned scale to their own sizes and offsets: at scale 2, a local
    // centre of (1, 0, 0) is passed through this matrix as (2, 0, 0).
    const detail::Pose pose = detail::Decompose(transform().LocalToWorldMatrix());
    if (scale) *scale = pose.scale;
    Matrix4 m = glm::mat4_cast(detail::FromBt(pose.transform.getRotation()));
    m[3] = Vector4(detail::FromBt(pose.transform.getOrigin()), 1);
    return m;
}

const detail::Shape* Collider::CurrentShape() const
{
    detail::ColliderState& s = *m_state;
    const Vector3 scale = detail::Decompose(transform().LocalToWorldMatrix()).scale;
    // Scale is compared on every call because a transform change doesn't go through ShapeChanged.
    if (s.shapeDirty || !detail::SameScale(s.shapeScale, scale))
    {
        // The world owns the shape's swap while the collider is in it.
        if (s.registered)
            detail::CurrentWorld().Rebuild(s);
        else
            s.BuildShape(scale);
    }
    return s.shape.get();
}

BoundingBox Collider::Bounds() const
{
    const detail::Shape* s = CurrentShape();
    const btTransform pose = detail::Decompose(transform().LocalToWorldMatrix()).transform;
    // With no shape, the box has zero size and sits at the transform's position.
    if (!s) return {detail::FromBt(pose.getOrigin()), Vector3(0)};
    btVector3 lo, hi;
    s->shape->getAabb(pose * s->Offset(), lo, hi);
    if (s->shape->isConcave())
    {
        // Concave boxes carry the collision margin; report the triangles' own extent.
        const btScalar margin = s->shape->getMargin();
        lo += btVector3(margin, margin, margin);
        hi -= btVector3(margin, margin, margin);
    }
    return {detail::FromBt((lo + hi) * 0.5f), detail::FromBt((hi - lo) * 0.5f)};
}

bool Collider::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                       float maxDistance) const
{
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is rejected along with zero lengths and
    // non-positive distances.
    if (!IsActiveAndEnabled() || !(len > 1e-8f) || !(maxDistance > 0)) return false;
    const detail::Shape* s = CurrentShape();
    if (!s) return false;
    const btTransform pose = detail::Decompose(transform().LocalToWorldMatrix()).transform * s->Offset();
    const Vector3 dir = direction / len;
    // The default distance is infinite, and infinity times a zero direction component would be
    // NaN, so the ray needs a finite end.
    const float range = std::min(maxDistance, detail::kMaxQueryRange);
    const btVector3 from = detail::ToBt(origin), to = detail::ToBt(origin + dir * range);
    // A temporary object carries the shape, so the ray meets this collider and no other.
    btCollisionObject probe;
    probe.setCollisionShape(s->shape.get());
    probe.setWorldTransform(pose);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_flags = detail::kRayFlags;
    detail::RayTestObject(from, to, probe, *s->shape, pose, cb);
    if (!cb.hasHit()) return false;
    // The hit fraction runs from 0 to 1 along the ray: 0.2 of a 50 m range is a distance of 10 m.
    hit = detail::MakeHit(*m_state, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * range,
                          detail::ToBt(dir));
    return true;
}

Vector3 Collider::ClosestPoint(const Vector3& point) const
{
    const detail::Shape* s = CurrentShape();
    // The cast below holds only for convex shapes; with a concave shape or none, the query point
    // is returned unchanged.
    if (!s || !s->shape->isConvex()) return point;
    const btTransform pose = detail::Decompose(transform().LocalToWorldMatrix()).transform * s->Offset();
    btVector3 nearest;
    if (!detail::ClosestOnConvex(*static_cast<const btConvexShape*>(s->shape.get()), pose,
                                 detail::ToBt(point), nearest))
        return point;
    return detail::FromBt(nearest);
}
} // namespace platform
