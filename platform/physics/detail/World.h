#pragma once
// Bullet behind the physics components. Private to platform/physics: nothing outside includes it.
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Transform.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform::detail
{
inline btVector3 ToBt(const Vector3& v)
{
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q)
{
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q)
{
    return {q.w(), q.x(), q.y(), q.z()};
}

/// Rigid part and absolute per-axis scale of a world matrix.
struct Pose
{
    btTransform transform;
    Vector3 scale;
};
Pose Decompose(const Matrix4& world);
bool SameScale(const Vector3& a, const Vector3& b);

/// A collider's Bullet shape, built for one world scale.
struct Shape
{
    /// Triangle data a mesh shape points into, kept alive with it (and destroyed after it).
    std::shared_ptr<const MeshCollider::Data> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::unique_ptr<btCollisionShape> shape;
    /// The shape's origin in the transform's (unscaled) frame.
    btVector3 center{0, 0, 0};
    btTransform Offset() const { return btTransform(btQuaternion::getIdentity(), center); }
};

struct BodyState;
class World;

// The states keep what a crowd's every sync and step reads at the front, copied from the components
// and shapes they would otherwise reach, and what set-up and forces use behind it.
struct alignas(64) ColliderState final : TransformWatcher
{
    explicit ColliderState(Collider& c) : owner(c) {}
    void OnTransformChanged(Transform&) override;
    /// Builds the shape for a world scale (the world swaps it only while the collider is out of it).
    void BuildShape(const Vector3& scale);
    World* world = nullptr;         // while registered
    Transform* transform = nullptr; // the owner's, while registered
    std::unique_ptr<btCollisionObject> object;
    int layer = 0;
    bool queued = false;  // waiting in the world's list of moved colliders
    bool trigger = false; // as registered or last rebuilt: with `layer`, which list of moved colliders it waits in
    /// Its shape is the body's; otherwise it has an object of its own (when it has a shape).
    bool shapesBody = false;
    btVector3 center{0, 0, 0}; // the shape's origin (Shape::center), nothing without a shape
    Vector3 shapeScale{0};     // world scale the shape was built for
    Matrix4 synced{0};
    /// The active body this collider belongs to.
    BodyState* body = nullptr;
    uint64_t id = 0; // the owner's, while registered

    Collider& owner;
    std::unique_ptr<Shape> shape; // nullptr when there is nothing to build (an empty mesh)
    bool shapeDirty = true;
    bool registered = false;
    size_t index = 0; // in World::m_colliders

    btTransform Offset() const { return btTransform(btQuaternion::getIdentity(), center); }
};

struct alignas(64) BodyState final : TransformWatcher
{
    explicit BodyState(Rigidbody& r);
    void OnTransformChanged(Transform&) override;
    World* world = nullptr;         // while registered
    Transform* transform = nullptr; // the owner's, while registered
    std::unique_ptr<btRigidBody> body;
    ColliderState* shapeCollider = nullptr;
    bool queued = false; // waiting in the world's list of moved bodies
    bool registered = false;
    bool kinematic = false;   // the owner's, as of the last Refresh
    bool interpolate = false; // the owner's interpolation is on
    bool pending = false;     // forces wait for the step
    bool moved = false;       // MovePosition / MoveRotation ran in this step
    btVector3 center{0, 0, 0}; // shapeCollider's center, nothing without one
    Vector3 shapeScale{0};     // shapeCollider's shapeScale
    float dampingStep = 0;     // step length the Bullet damping was computed for
    Matrix4 synced{0};
    // Drawing interpolation: the transform's pose before and after the last step.
    Vector3 prevPosition{0}, position{0};
    Quaternion prevRotation{1, 0, 0, 0}, rotation{1, 0, 0, 0};
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;

    Rigidbody& owner;
    size_t index = 0; // in World::m_bodies
    // Accumulated until the next step, one entry per ForceMode.
    std::array<Vector3, 4> force, torque;
    btEmptyShape empty;

    btTransform Offset() const { return btTransform(btQuaternion::getIdentity(), center); }
    /// Pose of the transform from the body's (centre-of-shape) frame.
    btTransform TransformPose() const { return body->getWorldTransform() * Offset().inverse(); }
    bool Dynamic() const { return !kinematic; }
};

class World
{
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- Registration (components call these from OnEnable / OnDisable) ---
    void Add(ColliderState& c);
    /// Takes the collider out; with `notify`, delivers the exits of its trigger pairs.
    void Remove(ColliderState& c, bool notify = true);
    void Add(BodyState& b);
    void Remove(BodyState& b);
    /// The collider's shape parameters or trigger flag changed.
    void Rebuild(ColliderState& c);
    /// Kinematic switch, mass, gravity, locks or drag changed.
    void Refresh(BodyState& b);
    /// Teleports a body whose transform was moved by hand.
    void SyncBody(BodyState& b);
    /// Their transforms moved: sync them before the next query or step.
    void Moved(ColliderState& c);
    void Moved(BodyState& b);

    // --- The frame ---
    void Step(float dt);
    void DeliverTriggers();
    void UpdateDrawPoses(float alpha);
    void BeginShutdown() { m_shuttingDown = true; }

    // --- Queries ---
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 int mask, QueryTriggerInteraction q);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int mask, QueryTriggerInteraction q);
    int RaycastEach(std::span<const Vector3> origins, const Vector3& direction, std::span<RaycastHit> hits,
                    float maxDistance, int mask, QueryTriggerInteraction q);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                    float maxDistance, int mask, QueryTriggerInteraction q);
    std::vector<Collider*> Overlap(const btConvexShape& shape, const btTransform& pose, int mask,
                                   QueryTriggerInteraction q);

    // --- Settings ---
    Vector3 Gravity() const;
    void SetGravity(const Vector3& g);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const { return (m_layerMatrix[static_cast<size_t>(a)] >> b) & 1u; }
    bool QueriesHitTriggers() const { return m_queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }
    bool HitsTriggers(QueryTriggerInteraction q) const
    {
        return q == QueryTriggerInteraction::Collide ||
               (q == QueryTriggerInteraction::UseGlobal && m_queriesHitTriggers);
    }

private:
    struct Filter;
    struct Dispatcher;
    struct Pair
    {
        uint64_t a, b; // collider ids, a < b
        Ref<Collider> first, second;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };

    /// A trigger pair touching after a step.
    struct Touch
    {
        uint64_t a, b; // collider ids, a < b
        ColliderState *first, *second;
    };
    /// Adds the manifold's pair when it joins a trigger and has a contact at or inside the surface.
    static void NoteTouch(const btPersistentManifold& m, std::vector<Touch>& touching);

    /// Whether two colliders get a broadphase pair (contacts or trigger overlap).
    bool ShouldPair(const ColliderState* a, const ColliderState* b) const;
    /// Brings the bodies and colliders whose transforms moved up to date with them; moved colliders
    /// a query cannot meet (outside its mask, or triggers it passes over) wait for one that can.
    void EnsureSynced(int mask = -1, bool triggers = true);
    /// Index into m_movedColliders: one list per layer, solid and trigger.
    static size_t MovedList(const ColliderState& c) { return static_cast<size_t>(c.layer) * 2 + c.trigger; }
    void SyncCollider(ColliderState& c);
    /// No object changed layer since SyncLayers last read them (the broadphase keys hold live layers).
    bool KeysCurrent() const;
    /// Re-enters colliders whose object changed layer, so the pair filter sees it.
    void SyncLayers();
    BodyState* FindBody(const ColliderState& c) const;
    void Attach(ColliderState& c, BodyState* body);
    void Detach(ColliderState& c);
    void SetBodyShape(BodyState& b, ColliderState* c);
    /// Gives the body the first collider on its object that can shape it, when it has none.
    void PromoteShape(BodyState& b);
    void AddObject(ColliderState& c);
    void RemoveObject(ColliderState& c);
    void AddBodyToWorld(BodyState& b);
    void RemoveBodyFromWorld(BodyState& b);
    /// Re-adds every object so the pair filter sees changed settings.
    void RefreshAllPairs();
    void ApplyPending(BodyState& b, float dt);
    void WriteBack(BodyState& b);
    void EndPairsOf(const ColliderState& c);
    void Send(const Pair& p, bool enter);

    std::unique_ptr<btDefaultCollisionConfiguration> m_config;
    std::unique_ptr<Dispatcher> m_dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<Filter> m_filter;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;

    std::vector<ColliderState*> m_colliders;
    std::vector<BodyState*> m_bodies;
    std::vector<Pair> m_pairs;    // trigger pairs touching as of the last delivery, sorted
    std::vector<Touch> m_touching; // scratch: trigger pairs touching after this step
    std::vector<const btBroadphaseProxy*> m_gathered; // scratch: what a batch of rays may meet
    std::vector<char> m_awake;    // scratch: which bodies were awake before this step
    /// Moved colliders by layer and trigger flag: a crowd's feet and hurt boxes move every frame, and
    /// the ground and sight rays never look at them. A bit per non-empty list.
    std::array<std::vector<ColliderState*>, 64> m_movedColliders;
    uint64_t m_movedLists = 0;
    std::vector<BodyState*> m_movedBodies;
    bool m_pairsStale = false;
    /// GameObject::LayerChanges() when the colliders' layers were last compared.
    uint64_t m_layersSeen = ~0ull;
    bool m_shuttingDown = false;

    std::array<uint32_t, 32> m_layerMatrix;
    bool m_queriesHitTriggers = true;
};

/// The running engine's physics world.
World& CurrentWorld();

/// Per-axis velocity factors of the locks (0 on a locked axis).
btVector3 LinearFactor(RigidbodyConstraints c);
btVector3 AngularFactor(RigidbodyConstraints c);
/// A query hit on `c`; the normal is made unit length and turned to face the query's origin.
RaycastHit MakeHit(const ColliderState& c, const btVector3& point, btVector3 normal, float distance,
                   const btVector3& direction);
/// Ray-test flags: GJK casts hit rounded shapes (spheres, capsule caps) exactly, the default is
/// millimetres off.
constexpr unsigned kRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
/// Longest ray or sweep a query makes. [Units: m]
constexpr float kMaxQueryRange = 10000.0f;
} // namespace platform::detail
