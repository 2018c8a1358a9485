#pragma once
// Base of the collider shapes: trigger flag, the body it belongs to, queries against this
// collider alone and world-space triangles for navmesh baking.
#include "platform/physics/Physics.h"
#include "platform/runtime/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform
{
class Rigidbody;

namespace detail
{
struct Shape;
struct ColliderState;
class World;
} // namespace detail

/// World-space axis-aligned box.
struct BoundingBox
{
    Vector3 center{0};
    /// Half the size on each axis. [Units: m]
    Vector3 extents{0};
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    bool Contains(const Vector3& p) const
    {
        return glm::all(glm::lessThanEqual(glm::abs(p - center), extents));
    }
};

/// A collider takes part in the physics world while it is active and enabled. It belongs to the
/// nearest active Rigidbody on its object or above it (looked up when it or a body is enabled);
/// without one it is static geometry that still follows its transform when moved by hand.
/// Shapes scale with the transform's world scale.
class Collider : public Component
{
public:
    ~Collider() override;

    // --- Role ---
    /// A trigger blocks nothing; it reports OnTriggerEnter / OnTriggerExit once per pair, after the
    /// step, to every component on both objects (disabled ones too). A pair needs a Rigidbody on at
    /// least one side. Disabling or deactivating either collider delivers the exits at once.
    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);
    /// The active body this collider belongs to, or nullptr.
    Rigidbody* AttachedRigidbody() const;
    /// Part of the walkable world: enabled on an active object, not a trigger, no enabled body above.
    /// Valid before the scene wakes (navmesh baking).
    bool IsStaticGeometry() const;
    /// Stable for the collider's lifetime, increasing in creation order; queries sort by it.
    uint64_t Id() const { return m_id; }

    // --- Geometry ---
    /// World-space box around the shape.
    BoundingBox Bounds() const;
    /// Nearest hit of the ray against this collider only (trigger or not). False when the collider
    /// is inactive or the origin starts inside it.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = INFINITY) const;
    /// Point of the shape nearest to `point`; `point` itself when it is inside.
    virtual Vector3 ClosestPoint(const Vector3& point) const;
    /// Appends the shape's world-space triangles; outer faces wind so that cross(b - a, c - a)
    /// points out of the shape.
    virtual void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();
    /// Derived setters call this after changing the shape's parameters.
    void ShapeChanged();
    /// Bullet shape for the given world scale (absolute, per axis); nullptr when there is nothing to build.
    virtual std::unique_ptr<detail::Shape> BuildShape(const Vector3& scale) const = 0;
    /// World matrix of the shape's frame: the transform's pose with its world scale removed.
    Matrix4 ShapeFrame(Vector3* scale = nullptr) const;
    /// The shape for the transform's current scale, rebuilt when stale.
    const detail::Shape* CurrentShape() const;

private:
    friend class detail::World;
    friend struct detail::ColliderState;

    std::unique_ptr<detail::ColliderState> m_state;
    uint64_t m_id;
    bool m_isTrigger = false;
};
} // namespace platform
