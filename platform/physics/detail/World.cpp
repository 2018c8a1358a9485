/*
 * Keeps a Bullet world in step with game objects. Registered colliders and bodies watch their
 * transforms, and moved ones queue until a step or query syncs them. A body takes one solid convex
 * collider of its own object as its Bullet shape; its other colliders enter as separate objects.
 * Step syncs, applies pending moves and forces, simulates and writes poses back. DeliverTriggers
 * then compares the touching trigger pairs with m_pairs, the pairs already announced, and sends
 * enter and exit callbacks. Queries sync what they may meet and filter by keys stored in the
 * broadphase entries.
 */
#include "platform/physics/detail/World.h"

#include "platform/physics/detail/RayTest.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <string>

namespace platform::detail
{
namespace
{
// Bodies fall asleep after resting below these speeds for Bullet's deactivation time.
constexpr float kSleepLinear = 0.1f;  // m/s
constexpr float kSleepAngular = 0.1f; // rad/s

// Gives null for a body without a shape collider. QueryFilter turns such entries away, which is
// why the queries can dereference the state of whatever they hit.
ColliderState* StateOf(const btCollisionObject* o)
{
    return static_cast<ColliderState*>(o->getUserPointer());
}

const btCollisionObject* ObjectOf(const btBroadphaseProxy* p)
{
    return static_cast<const btCollisionObject*>(p->m_clientObject);
}

// A broadphase entry's filter group carries its collider's layer and trigger flag (Bullet leaves the
// group to us: our pair filter and query callbacks replace its group tests), so the pair filter and
// queries turn most entries away without reaching the collider.
constexpr int kNoCollider = -1; // a body without a shape
// The low five bits hold the layer and the next one the trigger flag: a trigger on layer 3 gets 3
// | 32 = 35, and 35 & 31 gives 3 back.
constexpr int kLayerBits = 31;
constexpr int kTriggerKey = 32;

int KeyOf(const ColliderState* c)
{
    return c ? c->layer | (c->trigger ? kTriggerKey : 0) : kNoCollider;
}

bool IsTriggerKey(int key)
{
    // kNoCollider is -1, with every bit set, so without the first test a body without a shape
    // would pass for a trigger.
    return key != kNoCollider && (key & kTriggerKey);
}

/// What a query may meet: colliders on the mask's layers, triggers only when it hits them.
struct QueryFilter
{
    int mask;
    bool triggers;
    /// No object changed layer since the keys were written, so they hold the live layers.
    bool keysCurrent;
    bool Accepts(const btBroadphaseProxy* p) const
    {
        if (keysCurrent)
        {
            // With mask 9 (layers 0 and 3), key 35 is layer 3: 9 >> 3 = 1, so the layer passes,
            // and the trigger bit then leaves the decision to `triggers`.
            const int key = p->m_collisionFilterGroup;
            if (key == kNoCollider || !((static_cast<uint32_t>(mask) >> (key & kLayerBits)) & 1u)) return false;
            return triggers || !(key & kTriggerKey);
        }
        // The same rule read from the live objects, slower but right while a layer change has not
        // reached the keys yet.
        const ColliderState* c = StateOf(ObjectOf(p));
        if (!c) return false;
        if (!((static_cast<uint32_t>(mask) >> c->owner.gameObject().Layer()) & 1u)) return false;
        return triggers || !c->owner.IsTrigger();
    }
};

bool InWorld(const btCollisionObject& o)
{
    // Bullet sets this handle when an object is added and clears it on removal, so it doubles as
    // the membership flag.
    return o.getBroadphaseHandle() != nullptr;
}

/// Whether the collider may be the shape of `b`: solid, convex and on the body's own object.
bool CanShapeBody(const ColliderState& c, const BodyState& b)
{
    // A body's shape moves with the body's own transform, so a collider on a child object, which
    // has its own transform, stays a separate object. The shape comes first in the test because it
    // may be null.
    return c.shape && !c.owner.IsTrigger() && c.shape->shape->isConvex() &&
           &c.owner.gameObject() == &b.owner.gameObject();
}

void SendTo(GameObject& g, Collider& other, bool enter)
{
    // A callback may destroy either side or change the component list, so both handles are tested
    // and the count is read again before each component.
    Ref<GameObject> self(g);
    Ref<Collider> alive(other);
    for (size_t i = 0; self && alive && i < g.ComponentCount(); ++i)
    {
        Component& c = g.ComponentAt(i);
        if (c.Destroying()) continue;
        if (enter)
            c.OnTriggerEnter(other);
        else
            c.OnTriggerExit(other);
    }
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback
{
    ClosestRay(const btVector3& from, const btVector3& to, const QueryFilter& filter)
        : ClosestRayResultCallback(from, to), filter(filter)
    {
        // Bullet's ray test reads these flags for the shapes RayTestObject leaves to it; the
        // closed-form tests do not look at them.
        m_flags = kRayFlags;
    }
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.Accepts(p); }
    QueryFilter filter;
};

/// Every collider along a ray, keeping the nearest hit of each.
struct AllRays : btCollisionWorld::RayResultCallback
{
    explicit AllRays(const QueryFilter& filter) : filter(filter) { m_flags = kRayFlags; }
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.Accepts(p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_collisionObject = r.m_collisionObject;
        for (Hit& h : hits)
        {
            // One object can report several hits, such as a mesh with one per triangle. Hits at
            // 0.7 and then 0.3 leave a single entry at 0.3.
            if (h.object != r.m_collisionObject) continue;
            if (r.m_hitFraction < h.fraction) h = {r.m_collisionObject, r.m_hitFraction, n};
            return m_closestHitFraction;
        }
        hits.push_back({r.m_collisionObject, r.m_hitFraction, n});
        // The fraction is handed back unlowered, so colliders behind this one are still tested.
        // Lowering it, as the closest-hit callback does, would make TestProxy drop them.
        return m_closestHitFraction;
    }
    struct Hit
    {
        const btCollisionObject* object;
        btScalar fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;
    QueryFilter filter;
};

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback
{
    ClosestSweep(const btVector3& from, const btVector3& to, const QueryFilter& filter)
        : ClosestConvexResultCallback(from, to), filter(filter)
    {
    }
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.Accepts(p); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        // A sweep that starts inside a collider does not report it.
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    QueryFilter filter;
};

/// Whether a contact query's pair touches: a contact at or inside the surfaces.
struct Contacts final : btManifoldResult
{
    Contacts(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) : btManifoldResult(a, b)
    {
        m_closestPointDistanceThreshold = 0;
    }
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override
    {
        // The depth is a signed distance, negative when the shapes overlap. Nothing is passed to
        // the base class, as only the yes or no is wanted and no manifold has to be filled.
        touching = touching || depth <= 0;
    }
    bool touching = false;
};

/// Colliders a probe touches: Bullet's contact test, with the query's filter read off each broadphase
/// entry before its object is reached.
struct Touching final : btBroadphaseAabbCallback
{
    Touching(const btCollisionObject& probe, btCollisionWorld& world, const QueryFilter& filter)
        : probe(probe), world(world), filter(filter)
    {
    }
    bool process(const btBroadphaseProxy* p) override
    {
        if (!filter.Accepts(p)) return true;
        const btCollisionObject* o = ObjectOf(p);
        btCollisionObjectWrapper self(nullptr, probe.getCollisionShape(), &probe, probe.getWorldTransform(), -1, -1);
        btCollisionObjectWrapper other(nullptr, o->getCollisionShape(), o, o->getWorldTransform(), -1, -1);
        btDispatcher& dispatcher = *world.getDispatcher();
        btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&self, &other, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        if (!algorithm) return true;
        Contacts contacts(&self, &other);
        algorithm->processCollision(&self, &other, world.getDispatchInfo(), &contacts);
        // The dispatcher supplied the memory, so the algorithm is destroyed by hand first and its
        // memory handed back afterwards; a plain delete would not match.
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
        if (ColliderState* c = StateOf(o); c && contacts.touching) found.push_back(c);
        return true;
    }
    const btCollisionObject& probe;
    btCollisionWorld& world;
    const QueryFilter& filter;
    std::vector<ColliderState*> found;
};
} // namespace

// --- Helpers ---

Pose Decompose(const Matrix4& m)
{
    Pose p;
    glm::mat3 basis(1.0f);
    for (int i = 0; i < 3; ++i)
    {
        // The length of a column is the scale on that axis and its direction the rotation: column
        // (0, 2, 0) gives scale 2 and axis (0, 1, 0). A column too short to have a direction keeps
        // the identity axis, which avoids dividing by zero.
        const Vector3 axis(m[i]);
        const float len = glm::length(axis);
        p.scale[i] = len;
        if (len > 1e-12f) basis[i] = axis / len;
    }
    const Quaternion q = glm::normalize(glm::quat_cast(basis));
    p.transform = btTransform(ToBt(q), ToBt(Vector3(m[3])));
    return p;
}

bool SameScale(const Vector3& a, const Vector3& b)
{
    // The tolerance is absolute for values up to 1 and relative above: 0.00001 at 0.5, but 0.001
    // at 100. It absorbs the rounding in scales read back from a matrix, so turning an object does
    // not rebuild its shape.
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 1e-5f * std::max(1.0f, std::abs(a[i]))) return false;
    return true;
}

btVector3 LinearFactor(RigidbodyConstraints c)
{
    using R = RigidbodyConstraints;
    return {HasConstraints(c, R::FreezePositionX) ? 0.0f : 1.0f,
            HasConstraints(c, R::FreezePositionY) ? 0.0f : 1.0f,
            HasConstraints(c, R::FreezePositionZ) ? 0.0f : 1.0f};
}

btVector3 AngularFactor(RigidbodyConstraints c)
{
    using R = RigidbodyConstraints;
    return {HasConstraints(c, R::FreezeRotationX) ? 0.0f : 1.0f,
            HasConstraints(c, R::FreezeRotationY) ? 0.0f : 1.0f,
            HasConstraints(c, R::FreezeRotationZ) ? 0.0f : 1.0f};
}

RaycastHit MakeHit(const ColliderState& c, const btVector3& point, btVector3 normal, float distance,
                   const btVector3& direction)
{
    // A zero normal has no direction and passes through unchanged instead of turning into NaN.
    if (normal.length2() > 0) normal.normalize();
    // Mesh triangles are hit from either side; the normal always faces the query.
    if (normal.dot(direction) > 0) normal = -normal;
    RaycastHit hit;
    hit.point = FromBt(point);
    hit.normal = FromBt(normal);
    hit.distance = distance;
    hit.collider = &c.owner;
    hit.rigidbody = c.body ? &c.body->owner : nullptr;
    // A collider that belongs to a body reports the body's transform, even when the collider sits
    // on a child object.
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &hit.collider->transform();
    return hit;
}

World& CurrentWorld()
{
    return PhysicsSystem::Get().Impl();
}

BodyState::BodyState(Rigidbody& r) : owner(r)
{
    force.fill(Vector3(0));
    torque.fill(Vector3(0));
    // Mass and inertia here are placeholders that Refresh replaces when the body is added. The
    // Bullet body points at this state's own `empty` shape until SetBodyShape gives it a
    // collider's.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &empty, btVector3(1, 1, 1));
    body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(nullptr);
    body->setSleepingThresholds(kSleepLinear, kSleepAngular);
}

void BodyState::OnTransformChanged(Transform&)
{
    // Only queues the body: Bullet's pose catches up in the next EnsureSynced, so many moves in
    // between cost one sync.
    if (world) world->Moved(*this);
}

void ColliderState::BuildShape(const Vector3& scale)
{
    // This may release the old shape while a Bullet object still points at it, so Rebuild detaches
    // the collider first. The scale is recorded even when no shape comes back, so an unchanged
    // scale is not tried again.
    shape = owner.BuildShape(scale);
    center = shape ? shape->center : btVector3(0, 0, 0);
    shapeScale = scale;
    shapeDirty = false;
}

void ColliderState::OnTransformChanged(Transform&)
{
    if (world) world->Moved(*this);
}

// --- The world ---

struct World::Filter : btOverlapFilterCallback
{
    explicit Filter(const World& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override
    {
        // The keys turn away what cannot pair (a crowd's hurt boxes pair with nothing) before the
        // colliders are read; ShouldPair would refuse the same pairs.
        const int ka = a->m_collisionFilterGroup, kb = b->m_collisionFilterGroup;
        if (ka == kNoCollider || kb == kNoCollider || !world.LayersCollide(ka & kLayerBits, kb & kLayerBits))
            return false;
        return world.ShouldPair(StateOf(ObjectOf(a)), StateOf(ObjectOf(b)));
    }
    const World& world;
};

/// Notes the trigger pairs that touch as the step makes their contacts, while their manifolds are at
/// hand, so delivering triggers reads none of a crowd's manifolds.
struct World::Dispatcher final : btCollisionDispatcher
{
    explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config)
    {
        setNearCallback(&Near);
    }
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override
    {
        // Each dispatch starts a fresh list. `noted` turns true only after the base call has
        // returned, when the list is complete; `dispatching` lets releaseManifold tell the two
        // phases apart.
        touching.clear();
        dispatching = true;
        btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
        dispatching = false;
        noted = true;
    }
    void releaseManifold(btPersistentManifold* manifold) override
    {
        // During the dispatch only a pair not yet visited releases manifolds; after it, the released
        // one may be a noted pair's.
        if (!dispatching) noted = false;
        btCollisionDispatcher::releaseManifold(manifold);
    }
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
    {
        defaultNearCallback(pair, dispatcher, info);
        // Unvisited pairs (both sides asleep) keep their contacts too, as the full list does.
        if (!pair.m_algorithm || !(IsTriggerKey(pair.m_pProxy0->m_collisionFilterGroup) ||
                                   IsTriggerKey(pair.m_pProxy1->m_collisionFilterGroup)))
            return;
        auto& self = static_cast<Dispatcher&>(dispatcher);
        // Emptied but keeping its memory, since getAllContactManifolds appends to what is there.
        self.manifolds.resizeNoInitialize(0);
        pair.m_algorithm->getAllContactManifolds(self.manifolds);
        for (int i = 0; i < self.manifolds.size(); ++i)
            World::NoteTouch(*self.manifolds[i], self.touching);
    }
    std::vector<Touch> touching; // trigger pairs touching after the last dispatch, unsorted
    btManifoldArray manifolds;   // scratch
    bool dispatching = false;
    /// `touching` holds every touching trigger pair: no manifold was released since the dispatch.
    bool noted = false;
};

void World::NoteTouch(const btPersistentManifold& m, std::vector<Touch>& touching)
{
    // Most pairs in a crowd are near without touching: skip them before looking at their colliders.
    if (m.getNumContacts() == 0) return;
    ColliderState* a = StateOf(m.getBody0());
    ColliderState* b = StateOf(m.getBody1());
    if (!a || !b || (!a->trigger && !b->trigger)) return;
    bool touches = false;
    // A manifold also keeps points that are merely close, with a positive distance; one point at
    // or below zero makes the pair touch.
    for (int j = 0; j < m.getNumContacts() && !touches; ++j)
        touches = m.getContactPoint(j).getDistance() <= 0;
    if (!touches) return;
    // The lower id goes first, so a pair reads the same whichever way round Bullet holds it: ids 9
    // and 4 become (4, 9). Sorting and comparing in DeliverTriggers depend on this.
    if (a->id > b->id) std::swap(a, b);
    touching.push_back({a->id, b->id, a, b});
}

World::World()
    : m_config(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<Dispatcher>(m_config.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_filter(std::make_unique<Filter>(*this)),
      m_world(std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                        m_solver.get(), m_config.get()))
{
    // Installed before any object enters, because the pair cache asks the filter when two boxes
    // begin to overlap.
    m_broadphase->getOverlappingPairCache()->setOverlapFilterCallback(m_filter.get());
    m_world->setGravity(btVector3(0, -9.81f, 0));
    // Only Sync moves static objects, and it refreshes their boxes itself.
    m_world->setForceUpdateAllAabbs(false);
    // One row of 32 bits per layer, all set: every layer meets every other until
    // IgnoreLayerCollision clears bits.
    m_layerMatrix.fill(~0u);
}

World::~World()
{
    // The states may outlive the world, so each is unhooked from its transform and loses its
    // pointer here; a later move would otherwise call into a destroyed World. RemoveObject does
    // nothing for a collider that shapes a body, as that one leaves with its body in the second
    // loop.
    for (ColliderState* c : m_colliders)
    {
        RemoveObject(*c);
        c->owner.transform().RemoveWatcher(*c);
        c->world = nullptr;
        c->queued = false;
        c->registered = false;
        c->body = nullptr;
        c->shapesBody = false;
    }
    for (BodyState* b : m_bodies)
    {
        RemoveBodyFromWorld(*b);
        b->owner.transform().RemoveWatcher(*b);
        b->world = nullptr;
        b->queued = false;
        b->registered = false;
        b->shapeCollider = nullptr;
        // Back to the body's own shape, so the body no longer points at one owned by a collider.
        b->body->setCollisionShape(&b->empty);
        b->body->setUserPointer(nullptr);
    }
}

bool World::ShouldPair(const ColliderState* a, const ColliderState* b) const
{
    if (!a || !b) return false;
    if (a->body && a->body == b->body) return false; // parts of one body
    if (!a->body && !b->body) return false;          // static geometry never meets itself
    if (!LayersCollide(a->layer, b->layer)) return false;
    if (a->trigger || b->trigger) return true;
    // Solid contacts matter only when one side is simulated.
    const auto simulated = [](const ColliderState* c) { return c->shapesBody && c->body->Dynamic(); };
    // Only the collider that shapes a dynamic body counts as simulated. One carried by the body as
    // a separate object does not, so against static geometry it pairs only if one of the two is a
    // trigger.
    return simulated(a) || simulated(b);
}

// --- Registration ---

void World::Add(ColliderState& c)
{
    c.registered = true;
    // Remembers the slot so that Remove can fill it with the last entry instead of searching; the
    // order of m_colliders is therefore not kept.
    c.index = m_colliders.size();
    m_colliders.push_back(&c);
    c.world = this;
    c.transform = &c.owner.transform();
    c.transform->AddWatcher(c);
    c.id = c.owner.Id();
    c.layer = c.owner.gameObject().Layer();
    c.trigger = c.owner.IsTrigger();
    c.synced = c.transform->LocalToWorldMatrix();
    const Vector3 scale = Decompose(c.synced).scale;
    // The shape has to exist before Attach, which adds nothing without one. A shape built earlier
    // is kept if it is not dirty and the scale still matches.
    if (c.shapeDirty || !SameScale(c.shapeScale, scale)) c.BuildShape(scale);
    Attach(c, FindBody(c));
}

void World::Remove(ColliderState& c, bool notify)
{
    // Read before Detach, which clears both the flag and the body pointer.
    BodyState* shaped = c.shapesBody ? c.body : nullptr;
    Detach(c);
    c.registered = false;
    c.owner.transform().RemoveWatcher(c);
    c.world = nullptr;
    // MovedList must give the same list as when c was queued, so the layer and trigger flag it is
    // filed by may not change while it waits.
    if (c.queued) std::erase(m_movedColliders[MovedList(c)], &c);
    c.queued = false;
    // Of five entries, removing slot 1 moves the entry from slot 4 there and sets its index to 1.
    // When c is the last entry it is assigned to itself and then popped.
    m_colliders[c.index] = m_colliders.back();
    m_colliders[c.index]->index = c.index;
    m_colliders.pop_back();
    // Another collider on the body's object may take over as its shape. c is unregistered by now,
    // so it cannot be picked again.
    if (shaped) PromoteShape(*shaped);
    // Without notification the pairs vanish silently; with it, both sides of each pair get an exit
    // callback.
    if (notify)
        EndPairsOf(c);
    else
        std::erase_if(m_pairs, [&](const Pair& p) { return p.a == c.owner.Id() || p.b == c.owner.Id(); });
}

void World::Add(BodyState& b)
{
    // Set first, because FindBody below sees only registered bodies and SetBodyShape puts only
    // those back into the world.
    b.registered = true;
    b.index = m_bodies.size();
    m_bodies.push_back(&b);
    b.world = this;
    b.transform = &b.owner.transform();
    b.transform->AddWatcher(b);
    Transform& t = *b.transform;
    b.synced = t.LocalToWorldMatrix();
    const Pose pose = Decompose(b.synced);
    // Both poses start equal, so drawing has nothing to blend from until the first step.
    b.prevPosition = b.position = Vector3(b.synced[3]);
    b.prevRotation = b.rotation = FromBt(pose.transform.getRotation());
    Refresh(b);
    // Bullet is given the transform's pose times Offset(), here and wherever a body is placed;
    // WriteBack goes the other way through TransformPose().
    const btTransform bodyPose = pose.transform * b.Offset();
    b.body->setWorldTransform(bodyPose);
    b.body->setInterpolationWorldTransform(bodyPose);
    AddBodyToWorld(b);
    // Colliders already in the world below this body now belong to it.
    for (Collider* col : b.owner.GetComponentsInChildren<Collider>(false))
    {
        ColliderState& c = *col->m_state;
        if (!c.registered) continue;
        // The nearest registered body above the collider wins, so one below a nested body keeps
        // that body and is skipped.
        BodyState* owner = FindBody(c);
        if (owner == c.body) continue;
        Detach(c);
        Attach(c, owner);
    }
}

void World::Remove(BodyState& b)
{
    // Collected up front, because Detach clears the pointer this search relies on.
    std::vector<ColliderState*> carried;
    for (ColliderState* c : m_colliders)
        if (c->body == &b) carried.push_back(c);
    // Cleared before the colliders are detached: SetBodyShape then does not put the leaving body
    // back, and FindBody passes it over when they are attached again. They go to the next body up,
    // or become static if there is none.
    b.registered = false;
    b.owner.transform().RemoveWatcher(b);
    b.world = nullptr;
    if (b.queued) std::erase(m_movedBodies, &b);
    b.queued = false;
    m_bodies[b.index] = m_bodies.back();
    m_bodies[b.index]->index = b.index;
    m_bodies.pop_back();
    for (ColliderState* c : carried)
        Detach(*c);
    RemoveBodyFromWorld(b);
    // Otherwise the object would go on being drawn at the last blended pose.
    b.owner.transform().ClearRenderOverride();
    for (ColliderState* c : carried)
        Attach(*c, FindBody(*c));
}

void World::Rebuild(ColliderState& c)
{
    BodyState* body = c.body;
    const bool wasShape = c.shapesBody;
    // Takes the old shape out of Bullet before BuildShape replaces it.
    Detach(c);
    // Rebuilt where it is now, so it leaves the list of moved colliders (which files it by its old
    // trigger flag); its next move queues it again.
    if (c.queued)
    {
        std::erase(m_movedColliders[MovedList(c)], &c);
        c.queued = false;
    }
    c.trigger = c.owner.IsTrigger();
    c.synced = c.owner.transform().LocalToWorldMatrix();
    c.BuildShape(Decompose(c.synced).scale);
    Attach(c, body);
    // As a trigger or with a shape that is not convex, c can no longer shape the body, so another
    // collider gets the chance.
    if (wasShape && !c.shapesBody) PromoteShape(*body);
}

void World::Refresh(BodyState& b)
{
    btRigidBody& r = *b.body;
    const Rigidbody& rb = b.owner;
    b.kinematic = rb.IsKinematic();
    // The kinematic flag decides the body's pairs, so switching it re-enters the world.
    const bool wasKinematic = r.getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT;
    const bool reenter = wasKinematic != rb.IsKinematic() && InWorld(r);
    if (reenter) RemoveBodyFromWorld(b);

    int flags = r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.IsKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    r.setCollisionFlags(flags);

    btVector3 inertia(0, 0, 0);
    if (rb.IsKinematic())
    {
        // Zero mass makes Bullet mark the body static; it is kinematic, so only the flag above stays.
        r.setMassProps(0, inertia);
        r.setCollisionFlags(r.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    }
    else
    {
        // The empty shape offers no useful inertia, so the mass is used on all three axes, (2, 2,
        // 2) for mass 2, and torque can still turn the body.
        if (b.shapeCollider)
            r.getCollisionShape()->calculateLocalInertia(rb.Mass(), inertia);
        else
            inertia = btVector3(1, 1, 1) * rb.Mass();
        r.setMassProps(rb.Mass(), inertia);
    }
    // setMassProps changes only the local inertia; ApplyPending multiplies by the world-space
    // inverse, which has to follow.
    r.updateInertiaTensor();

    if (rb.UseGravity())
    {
        r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(m_world->getGravity());
    }
    else
    {
        // Without this flag Bullet would give the body the world's gravity again when it is next
        // added.
        r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(btVector3(0, 0, 0));
    }

    const btVector3 linear = LinearFactor(rb.Constraints());
    const btVector3 angular = AngularFactor(rb.Constraints());
    r.setLinearFactor(linear);
    r.setAngularFactor(angular);
    // The factors affect later changes only, so speed the body already has along a frozen axis is
    // removed here: (3, 4, 0) with Y frozen becomes (3, 0, 0).
    r.setLinearVelocity(r.getLinearVelocity() * linear);
    r.setAngularVelocity(r.getAngularVelocity() * angular);
    // No positive dt equals 0, so the next ApplyPending computes the damping again from the
    // current drag values.
    b.dampingStep = 0;

    // Forced in both directions, because Bullet's ordinary setActivationState refuses to leave
    // DISABLE_DEACTIVATION.
    if (rb.IsKinematic())
        r.forceActivationState(DISABLE_DEACTIVATION);
    else if (r.getActivationState() == DISABLE_DEACTIVATION)
        r.forceActivationState(ACTIVE_TAG);
    r.activate(true);
    if (reenter) AddBodyToWorld(b);
}

BodyState* World::FindBody(const ColliderState& c) const
{
    // Starts at the collider's own object and climbs. A body that is not registered is passed
    // over, not treated as the end of the search.
    for (GameObject* g = &c.owner.gameObject(); g; g = g->Parent())
        if (Rigidbody* rb = g->GetComponent<Rigidbody>(); rb && rb->m_state->registered)
            return rb->m_state.get();
    return nullptr;
}

void World::Attach(ColliderState& c, BodyState* body)
{
    c.body = body;
    // While it shaped a body it followed the body unsynced: take it in where its transform is now.
    c.synced = c.transform->LocalToWorldMatrix();
    if (!c.shape) return; // nothing to collide with yet
    // The first collider that qualifies becomes the body's shape; later ones are added as objects
    // of their own, carried by the body.
    if (body && !body->shapeCollider && CanShapeBody(c, *body))
        SetBodyShape(*body, &c);
    else
        AddObject(c);
}

void World::Detach(ColliderState& c)
{
    // Leaves the body without a shape and chooses no successor. Remove and Rebuild call
    // PromoteShape afterwards, once c is in its final state.
    if (c.shapesBody)
        SetBodyShape(*c.body, nullptr);
    else
        RemoveObject(c);
    c.body = nullptr;
}

void World::SetBodyShape(BodyState& b, ColliderState* c)
{
    // The body stays out while its shape, user pointer and flags change and enters again at the
    // end, which gives its broadphase entry a new box, key and set of pairs.
    RemoveBodyFromWorld(b);
    if (b.shapeCollider) b.shapeCollider->shapesBody = false;
    b.shapeCollider = c;
    b.center = c ? c->center : btVector3(0, 0, 0);
    b.shapeScale = c ? c->shapeScale : Vector3(0);
    if (c)
    {
        // The collider is now present through the body; keeping its own object in as well would
        // make queries meet it twice.
        RemoveObject(*c);
        c->shapesBody = true;
    }
    btRigidBody& r = *b.body;
    r.setCollisionShape(c ? c->shape->shape.get() : &b.empty);
    r.setUserPointer(c);
    // Mass and inertia depend on the shape, so this runs after shapeCollider and the Bullet shape
    // have been set.
    Refresh(b);
    const btTransform bodyPose = Decompose(b.synced).transform * b.Offset();
    r.setWorldTransform(bodyPose);
    r.setInterpolationWorldTransform(bodyPose);
    if (b.registered) AddBodyToWorld(b);
}

void World::PromoteShape(BodyState& b)
{
    // Callers need not know whether a shape is missing: a body that has one, or is no longer
    // registered, is left alone.
    if (b.shapeCollider || !b.registered) return;
    for (Collider* col : b.owner.gameObject().GetComponents<Collider>())
    {
        ColliderState& c = *col->m_state;
        if (!c.registered || c.body != &b || !CanShapeBody(c, b)) continue;
        SetBodyShape(b, &c);
        return;
    }
}

void World::AddObject(ColliderState& c)
{
    // Made on first use and kept after removal, so entering the world again reuses it.
    if (!c.object) c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.shape->shape.get());
    o.setUserPointer(&c);
    int flags = c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.owner.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Solid static geometry sleeps, so bodies resting on it cost nothing; triggers and colliders
    // carried by a body stay awake so they notice sleeping bodies.
    o.forceActivationState(c.body                ? DISABLE_DEACTIVATION
                           : c.owner.IsTrigger() ? ACTIVE_TAG
                                                 : ISLAND_SLEEPING);
    o.setWorldTransform(Decompose(c.synced).transform * c.shape->Offset());
    // The key takes the place of Bullet's group bits and the mask is left fully open, as
    // World::Filter decides the pairs.
    m_world->addCollisionObject(&o, KeyOf(&c), -1);
}

void World::RemoveObject(ColliderState& c)
{
    if (c.object && InWorld(*c.object)) m_world->removeCollisionObject(c.object.get());
}

void World::AddBodyToWorld(BodyState& b)
{
    // Skips a body that is already in, which would otherwise get a second broadphase entry.
    if (!InWorld(*b.body)) m_world->addRigidBody(b.body.get(), KeyOf(b.shapeCollider), -1);
}

void World::RemoveBodyFromWorld(BodyState& b)
{
    if (InWorld(*b.body)) m_world->removeRigidBody(b.body.get());
}

void World::RefreshAllPairs()
{
    // The pair cache keeps its pairs while boxes go on overlapping, so a changed layer matrix
    // takes hold only once the entries leave and enter again. Colliders that shape a body have no
    // object of their own in the world and are covered by the second loop.
    for (ColliderState* c : m_colliders)
    {
        if (!c->object || !InWorld(*c->object)) continue;
        RemoveObject(*c);
        AddObject(*c);
    }
    for (BodyState* b : m_bodies)
    {
        RemoveBodyFromWorld(*b);
        AddBodyToWorld(*b);
    }
    m_pairsStale = false;
}

// --- Following transforms ---

void World::Moved(ColliderState& c)
{
    // One entry is enough however often the transform changes before the next sync.
    if (c.queued) return;
    c.queued = true;
    m_movedColliders[MovedList(c)].push_back(&c);
    // Bit n says that list n may hold something, so EnsureSynced can skip the others. Remove and
    // Rebuild leave the bit set when they erase, which costs no more than a look at an empty list.
    m_movedLists |= 1ull << MovedList(c);
}

void World::Moved(BodyState& b)
{
    if (b.queued) return;
    b.queued = true;
    m_movedBodies.push_back(&b);
}

void World::EnsureSynced(int mask, bool triggers)
{
    // Syncing reads transforms and never moves one, so the lists do not grow meanwhile.
    for (BodyState* b : m_movedBodies)
    {
        b->queued = false;
        SyncBody(*b);
    }
    m_movedBodies.clear();
    // Colliders wait by the layer they had at the last step; once any object changed layer since,
    // a collider may wait under its old one, so everything is synced.
    uint64_t lists = ~0ull;
    if (KeysCurrent())
    {
        lists = 0;
        // Each layer owns two neighbouring lists, solid at 2 * layer and trigger at 2 * layer + 1.
        // Mask 9 (layers 0 and 3) selects bits 0 and 6, plus 1 and 7 with triggers. The step
        // layers &= layers - 1 drops the lowest set bit: 9, 8, 0.
        for (uint32_t layers = static_cast<uint32_t>(mask); layers; layers &= layers - 1)
            lists |= (triggers ? 3ull : 1ull) << (2 * std::countr_zero(layers));
    }
    for (uint64_t due = m_movedLists & lists; due; due &= due - 1)
    {
        std::vector<ColliderState*>& list = m_movedColliders[static_cast<size_t>(std::countr_zero(due))];
        for (ColliderState* c : list)
        {
            // Cleared before the sync: SyncCollider may call Rebuild, which for a queued collider
            // erases from the very list being walked here.
            c->queued = false;
            SyncCollider(*c);
        }
        list.clear();
    }
    // Lists this query cannot meet keep their bits and wait for a call that needs them.
    m_movedLists &= ~lists;
}

void World::SyncBody(BodyState& b)
{
    if (!b.registered) return;
    const Matrix4& w = b.transform->LocalToWorldMatrix();
    // Covers a transform that was moved and put back, or whose new pose was already taken in
    // elsewhere.
    if (w == b.synced) return;
    // Stored before Rebuild, because SetBodyShape places the body from this matrix.
    b.synced = w;
    const Pose pose = Decompose(w);
    if (b.shapeCollider && !SameScale(b.shapeScale, pose.scale)) Rebuild(*b.shapeCollider);
    btRigidBody& r = *b.body;
    const btTransform bodyPose = pose.transform * b.Offset();
    r.setWorldTransform(bodyPose);
    r.setInterpolationWorldTransform(bodyPose);
    if (b.Dynamic()) r.activate(true);
    // The world does not refresh all boxes by itself, and a query may come before the next step,
    // so the broadphase has to learn of the move now.
    if (InWorld(r)) m_world->updateSingleAabb(&r);
    // A hand move is a teleport: nothing to smooth across it.
    b.prevPosition = b.position = Vector3(w[3]);
    b.prevRotation = b.rotation = FromBt(pose.transform.getRotation());
}

void World::SyncCollider(ColliderState& c)
{
    if (c.shapesBody) return; // moves with its body
    const Matrix4& w = c.transform->LocalToWorldMatrix();
    if (w == c.synced) return;
    c.synced = w;
    const Pose pose = Decompose(w);
    // Shapes are built for one scale. A new scale needs a new shape, and Rebuild also places the
    // object, so nothing is left to do in that case.
    if (!SameScale(c.shapeScale, pose.scale))
        Rebuild(c);
    else if (c.object && InWorld(*c.object))
    {
        c.object->setWorldTransform(pose.transform * c.Offset());
        m_world->updateSingleAabb(c.object.get());
    }
}

bool World::KeysCurrent() const
{
    // Compares a change counter with its value at the last SyncLayers. Until the next step the
    // keys may be stale, and queries take the slower live path.
    return m_layersSeen == GameObject::LayerChanges();
}

void World::SyncLayers()
{
    // Queries read layers live; only the step's pairs need the colliders to re-enter the world.
    if (KeysCurrent()) return;
    m_layersSeen = GameObject::LayerChanges();
    for (ColliderState* c : m_colliders)
    {
        const int layer = c->owner.gameObject().Layer();
        if (layer == c->layer) continue;
        // The lists of moved colliders are filed by this layer, so Step empties them before
        // calling here.
        c->layer = layer;
        // A key is written only on entry to the world, so whichever Bullet object carries the
        // collider has to leave and enter again.
        if (c->shapesBody)
        {
            RemoveBodyFromWorld(*c->body);
            AddBodyToWorld(*c->body);
        }
        else if (c->object && InWorld(*c->object))
        {
            RemoveObject(*c);
            AddObject(*c);
        }
    }
}

// --- The step ---

void World::ApplyPending(BodyState& b, float dt)
{
    btRigidBody& r = *b.body;
    if (b.movePosition || b.moveRotation)
    {
        // Fills in the half that was not asked for: moving only the position keeps the rotation,
        // and the other way round.
        const btTransform current = b.TransformPose();
        const btTransform target(b.moveRotation ? ToBt(glm::normalize(*b.moveRotation))
                                                : current.getRotation(),
                                 b.movePosition ? ToBt(*b.movePosition) : current.getOrigin());
        const btTransform bodyPose = target * b.Offset();
        r.setWorldTransform(bodyPose);
        // A kinematic body keeps its previous pose so the step sweeps it there with a velocity.
        if (b.Dynamic()) r.setInterpolationWorldTransform(bodyPose);
        r.activate(true);
        b.movePosition.reset();
        b.moveRotation.reset();
        // Makes Step write the pose back even for a kinematic body, which it would otherwise skip.
        b.moved = true;
    }

    const Rigidbody& rb = b.owner;
    if (b.pending)
    {
        b.pending = false;
        if (b.Dynamic())
        {
            const float invMass = 1.0f / rb.Mass();
            // The slots differ in whether mass and time count: 0 uses both, 1 only time, 2 only
            // mass, 3 neither. At mass 2 and dt 0.02, 10 in slot 0 adds 10 * 0.5 * 0.02 = 0.1 m/s,
            // while 10 in slot 2 adds 5 m/s.
            const Vector3 dv = (b.force[0] * invMass + b.force[1]) * dt + b.force[2] * invMass + b.force[3];
            // The same four slots as for forces, with the inverse inertia tensor in place of 1 /
            // mass.
            const btVector3 angularImpulse = ToBt(b.torque[0] * dt + b.torque[2]);
            const btVector3 dw =
                r.getInvInertiaTensorWorld() * angularImpulse + ToBt(b.torque[1] * dt + b.torque[3]);
            r.setLinearVelocity(r.getLinearVelocity() + ToBt(dv) * r.getLinearFactor());
            r.setAngularVelocity(r.getAngularVelocity() + dw * r.getAngularFactor());
            r.activate(true);
        }
        // Emptied for kinematic bodies too, so what was stored up does not act when the body later
        // becomes dynamic.
        b.force.fill(Vector3(0));
        b.torque.fill(Vector3(0));
    }

    // Bullet damps by (1 - d)^dt; pick d so speed shrinks by 1 / (1 + drag * dt) per step.
    if (b.dampingStep != dt)
    {
        b.dampingStep = dt;
        // With drag 1 and dt 0.02, d = 1 - 1.02^-50, about 0.6285, and Bullet's (1 - d)^0.02 gives
        // 1 / 1.02. The result is kept until dt or the settings change, which saves the pow calls;
        // dt must not be 0, as the exponent divides by it.
        const auto damping = [dt](float drag) { return 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt); };
        r.setDamping(damping(rb.Drag()), damping(rb.AngularDrag()));
    }
}

void World::WriteBack(BodyState& b)
{
    const btTransform pose = b.TransformPose();
    const Vector3 position = FromBt(pose.getOrigin());
    const Quaternion rotation = glm::normalize(FromBt(pose.getRotation()));
    Transform& t = *b.transform;
    // An entry that was waiting before this write stays in the list; only the one caused by the
    // write itself is taken back.
    const bool queued = b.queued;
    t.SetPositionAndRotation(position, rotation);
    b.synced = t.LocalToWorldMatrix();
    // The move just made is synced already: the body need not wait in the list of moved bodies for
    // a sync that would find nothing to do. Reading the matrix above makes the next move tell us again.
    if (!queued && b.queued)
    {
        const auto it = std::find(m_movedBodies.rbegin(), m_movedBodies.rend(), &b); // the newest entry
        // base() of a reverse iterator points one element further on, so stepping once first
        // yields the element `it` refers to.
        m_movedBodies.erase(std::next(it).base());
        b.queued = false;
    }
    b.position = position;
    b.rotation = rotation;
}

void World::Step(float dt)
{
    // The order counts: syncing empties the lists filed by layer before SyncLayers changes layers,
    // and pairs are renewed only after both, from current poses and keys.
    EnsureSynced();
    SyncLayers();
    if (m_pairsStale) RefreshAllPairs();
    m_awake.clear();
    for (BodyState* b : m_bodies)
    {
        // The pose after the previous step becomes the start of the blend in UpdateDrawPoses.
        b->prevPosition = b->position;
        b->prevRotation = b->rotation;
        ApplyPending(*b, dt);
        m_awake.push_back(b->body->isActive());
    }
    // One internal step of exactly dt: the engine already accumulates fixed steps.
    m_world->stepSimulation(dt, 0);
    // m_awake runs parallel to m_bodies and holds the activity from before the simulation. Testing
    // before and after also catches bodies that fell asleep or woke up in this step.
    for (size_t i = 0; i < m_bodies.size(); ++i)
    {
        BodyState& b = *m_bodies[i];
        // Bodies that just fell asleep still moved during this step.
        if (b.moved || (b.Dynamic() && (m_awake[i] || b.body->isActive()))) WriteBack(b);
        b.moved = false;
    }
}

// --- Triggers ---

void World::DeliverTriggers()
{
    if (m_shuttingDown) return;
    // The list made during the dispatch serves while it is complete. If a manifold was released
    // since, it may name a pair that is gone, so the remaining manifolds are read instead.
    if (m_dispatcher->noted)
        m_touching = m_dispatcher->touching;
    else
    {
        m_touching.clear();
        for (int i = 0; i < m_dispatcher->getNumManifolds(); ++i)
            NoteTouch(*m_dispatcher->getManifoldByIndexInternal(i), m_touching);
    }
    const auto before = [](const auto& x, const auto& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
    const auto same = [](const auto& x, const auto& y) { return x.a == y.a && x.b == y.b; };
    std::sort(m_touching.begin(), m_touching.end(), before);
    // One pair can have several manifolds and so appear more than once; sorting has made its
    // copies neighbours.
    m_touching.erase(std::unique(m_touching.begin(), m_touching.end(), same), m_touching.end());
    // Mostly the same pairs touch step after step: nothing to tell.
    if (std::equal(m_touching.begin(), m_touching.end(), m_pairs.begin(), m_pairs.end(), same)) return;

    // If m_pairs is {(1,2), (3,4)} and the touching pairs are {(3,4), (5,6)}, then (1,2) exits,
    // (5,6) enters and (3,4) is told nothing. Both inputs must be sorted by `before`.
    std::vector<Pair> exits, enters;
    std::set_difference(m_pairs.begin(), m_pairs.end(), m_touching.begin(), m_touching.end(),
                        std::back_inserter(exits), before);
    std::vector<Touch> started;
    std::set_difference(m_touching.begin(), m_touching.end(), m_pairs.begin(), m_pairs.end(),
                        std::back_inserter(started), before);
    // Handles before any callback runs: a callback may destroy what a later pair names.
    for (const Touch& t : started)
        enters.push_back({t.a, t.b, Ref<Collider>(t.first->owner), Ref<Collider>(t.second->owner)});
    // Callbacks may enable, disable or destroy colliders: re-check each pair against the live state.
    for (const Pair& p : exits)
    {
        // An earlier callback may have disabled a collider, in which case EndPairsOf has already
        // removed and reported this pair.
        auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), p);
        if (it == m_pairs.end() || !(*it == p)) continue;
        // Erased before sending, so a callback that disables one of the colliders does not cause a
        // second exit.
        m_pairs.erase(it);
        Send(p, false);
    }
    for (const Pair& p : enters)
    {
        // The handles cover colliders destroyed by earlier callbacks, the flags those merely
        // disabled.
        if (!p.first || !p.second || !p.first->m_state->registered || !p.second->m_state->registered)
            continue;
        auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), p);
        if (it != m_pairs.end() && *it == p) continue;
        // Inserting at the lower bound keeps m_pairs sorted for the searches and comparisons
        // above. It is done before sending, so a callback that disables a collider finds the pair
        // and sends its exit.
        m_pairs.insert(it, p);
        Send(p, true);
    }
}

void World::EndPairsOf(const ColliderState& c)
{
    const uint64_t id = c.owner.Id();
    // The pairs leave m_pairs before any callback runs, since a callback may change m_pairs and
    // upset a loop over it.
    std::vector<Pair> ended;
    std::erase_if(m_pairs,
                  [&](const Pair& p)
                  {
                      if (p.a != id && p.b != id) return false;
                      ended.push_back(p);
                      return true;
                  });
    for (const Pair& p : ended)
        Send(p, false);
}

void World::Send(const Pair& p, bool enter)
{
    if (m_shuttingDown) return;
    if (!p.first || !p.second) return;
    SendTo(p.first->gameObject(), *p.second, enter);
    // Checked again, because the callbacks on the first object may have destroyed either collider.
    if (p.first && p.second) SendTo(p.second->gameObject(), *p.first, enter);
}

// --- Drawing ---

void World::UpdateDrawPoses(float alpha)
{
    for (BodyState* b : m_bodies)
    {
        if (!b->interpolate) continue;
        Transform& t = *b->transform;
        const Matrix4& w = t.LocalToWorldMatrix();
        if (w != b->synced)
        {
            // Moved by hand since the step: draw it where it is.
            t.ClearRenderOverride();
            continue;
        }
        // The stored poses hold only position and rotation, so the scale is taken from the world
        // matrix as the lengths of its columns.
        const Vector3 scale(glm::length(Vector3(w[0])), glm::length(Vector3(w[1])),
                            glm::length(Vector3(w[2])));
        // alpha 0 is the pose before the last step and 1 the pose after it: from x = 1 to x = 2,
        // alpha 0.25 draws at 1.25.
        const Vector3 position = glm::mix(b->prevPosition, b->position, alpha);
        const Quaternion rotation = math::Slerp(b->prevRotation, b->rotation, alpha);
        Matrix4 m = glm::mat4_cast(rotation);
        // Scaling the columns of the rotation applies the scale first and the rotation second. The
        // position replaces the last column afterwards.
        m[0] *= scale.x;
        m[1] *= scale.y;
        m[2] *= scale.z;
        m[3] = Vector4(position, 1);
        t.SetRenderOverride(m);
    }
}

// --- Queries ---

bool World::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                    int mask, QueryTriggerInteraction q)
{
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero, tiny and negative
    // values.
    if (!(len > 1e-8f) || !(maxDistance > 0)) return false;
    // Brings in only the moved colliders this query could meet; the filter is made afterwards.
    EnsureSynced(mask, HitsTriggers(q));
    const QueryFilter filter{mask, HitsTriggers(q), KeysCurrent()};
    const Vector3 dir = direction / len;
    // The cap keeps the end point finite when maxDistance is infinite. Fractions refer to this
    // range: 0.2 of a range of 50 is a distance of 10.
    const float range = std::min(maxDistance, kMaxQueryRange);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * range);
    ClosestRay cb(from, to, filter);
    RayTestWorld(*m_broadphase, from, to, cb);
    if (!cb.hasHit()) return false;
    // A null hit asks only whether anything is in the way.
    if (hit)
        *hit = MakeHit(*StateOf(cb.m_collisionObject), cb.m_hitPointWorld, cb.m_hitNormalWorld,
                       cb.m_closestHitFraction * range, ToBt(dir));
    return true;
}

int World::RaycastEach(std::span<const Vector3> origins, const Vector3& direction, std::span<RaycastHit> hits,
                       float maxDistance, int mask, QueryTriggerInteraction q)
{
    // Resets every entry first, so a ray that misses, or an early return, leaves a default hit and
    // no old result.
    for (RaycastHit& h : hits) h = {};
    const float len = glm::length(direction);
    if (origins.empty() || !(len > 1e-8f) || !(maxDistance > 0)) return 0;
    EnsureSynced(mask, HitsTriggers(q));
    const QueryFilter filter{mask, HitsTriggers(q), KeysCurrent()};
    const Vector3 dir = direction / len;
    const float range = std::min(maxDistance, kMaxQueryRange);
    // Grows from the first origin over both ends of every ray, giving one box that encloses them
    // all.
    btVector3 lo = ToBt(origins[0]), hi = lo;
    for (const Vector3& o : origins)
        for (const btVector3& end : {ToBt(o), ToBt(o + dir * range)})
        {
            lo.setMin(end);
            hi.setMax(end);
        }
    // One walk gathers what any of the rays may meet, in the order a walk per ray would meet it;
    // what the mask or trigger rule turns away is dropped here once instead of once per ray.
    struct Gather final : btBroadphaseAabbCallback
    {
        Gather(std::vector<const btBroadphaseProxy*>& found, const QueryFilter& filter)
            : found(found), filter(filter)
        {
            // The vector is a member reused from call to call, so what the previous call gathered
            // has to go.
            found.clear();
        }
        bool process(const btBroadphaseProxy* p) override
        {
            if (filter.Accepts(p)) found.push_back(p);
            return true;
        }
        std::vector<const btBroadphaseProxy*>& found;
        const QueryFilter& filter;
    } gather(m_gathered, filter);
    m_broadphase->aabbTest(lo, hi, gather);
    int count = 0;
    // Stops at the shorter span, so origins without a place in `hits` are not cast or counted.
    for (size_t i = 0; i < origins.size() && i < hits.size(); ++i)
    {
        const btVector3 from = ToBt(origins[i]), to = ToBt(origins[i] + dir * range);
        ClosestRay cb(from, to, filter);
        RayTestProxies(gather.found, from, to, cb);
        if (!cb.hasHit()) continue;
        hits[i] = MakeHit(*StateOf(cb.m_collisionObject), cb.m_hitPointWorld, cb.m_hitNormalWorld,
                          cb.m_closestHitFraction * range, ToBt(dir));
        ++count;
    }
    return count;
}

std::vector<RaycastHit> World::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                          int mask, QueryTriggerInteraction q)
{
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0)) return {};
    EnsureSynced(mask, HitsTriggers(q));
    const QueryFilter filter{mask, HitsTriggers(q), KeysCurrent()};
    const Vector3 dir = direction / len;
    const float range = std::min(maxDistance, kMaxQueryRange);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * range);
    AllRays cb(filter);
    RayTestWorld(*m_broadphase, from, to, cb);
    std::vector<RaycastHit> hits;
    hits.reserve(cb.hits.size());
    // The callback keeps only fractions, so the hit point is worked out here along the segment.
    for (const AllRays::Hit& h : cb.hits)
        hits.push_back(
            MakeHit(*StateOf(h.object), from.lerp(to, h.fraction), h.normal, h.fraction * range, ToBt(dir)));
    // Equal distances are ordered by id, so the result does not depend on the order in which the
    // broadphase was walked.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) {
                  return a.distance != b.distance ? a.distance < b.distance
                                                  : a.collider->Id() < b.collider->Id();
              });
    return hits;
}

bool World::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                       float maxDistance, int mask, QueryTriggerInteraction q)
{
    // A zero, negative or NaN radius falls back to a plain ray.
    if (!(radius > 0)) return Raycast(origin, direction, &hit, maxDistance, mask, q);
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0)) return false;
    EnsureSynced(mask, HitsTriggers(q));
    const QueryFilter filter{mask, HitsTriggers(q), KeysCurrent()};
    const Vector3 dir = direction / len;
    const float range = std::min(maxDistance, kMaxQueryRange);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * range));
    btSphereShape sphere(radius);
    ClosestSweep cb(from.getOrigin(), to.getOrigin(), filter);
    m_world->convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit()) return false;
    // The distance is how far the sphere's centre travels, not how far the point is: a sphere of
    // radius 0.5 starting at x = 0 meets a wall at x = 10 after about 9.5.
    hit = MakeHit(*StateOf(cb.m_hitCollisionObject), cb.m_hitPointWorld, cb.m_hitNormalWorld,
                  cb.m_closestHitFraction * range, ToBt(dir));
    return true;
}

std::vector<Collider*> World::Overlap(const btConvexShape& shape, const btTransform& pose, int mask,
                                      QueryTriggerInteraction q)
{
    EnsureSynced(mask, HitsTriggers(q));
    const QueryFilter filter{mask, HitsTriggers(q), KeysCurrent()};
    // Exists only to hand shape and pose to the contact algorithms; it is not added to the world,
    // so no pair or query can meet it.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(pose);
    btVector3 lo, hi;
    shape.getAabb(pose, lo, hi);
    Touching cb(probe, *m_world, filter);
    m_broadphase->aabbTest(lo, hi, cb);
    // Sorting by id gives callers a repeatable order and puts any duplicates side by side for
    // std::unique.
    std::sort(cb.found.begin(), cb.found.end(), [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    std::vector<Collider*> out;
    out.reserve(cb.found.size());
    for (ColliderState* c : cb.found)
        out.push_back(&c->owner);
    return out;
}

// --- Settings ---

Vector3 World::Gravity() const
{
    return FromBt(m_world->getGravity());
}

void World::SetGravity(const Vector3& g)
{
    m_world->setGravity(ToBt(g));
    // Bullet only updates awake bodies; sleeping ones must fall the same way once woken.
    for (BodyState* b : m_bodies)
        if (b->owner.UseGravity()) b->body->setGravity(ToBt(g));
}

void World::IgnoreLayerCollision(int a, int b, bool ignore)
{
    // Both numbers serve as a row index and as a shift count, so anything outside 0 to 31 would
    // leave the table or overshift.
    if (a < 0 || a > 31 || b < 0 || b > 31)
    {
        Log::Error("IgnoreLayerCollision: layers must be in [0, 31], got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    const auto set = [&](int row, int col)
    {
        uint32_t& bits = m_layerMatrix[static_cast<size_t>(row)];
        const uint32_t before = bits;
        // Called once each way to keep the matrix symmetric: ignoring layers 2 and 5 clears bit 5
        // in row 2 and bit 2 in row 5.
        bits = ignore ? bits & ~(1u << col) : bits | (1u << col);
        // Renewing all pairs is costly, so a call that changes nothing does not ask for it.
        // Several real changes share one renewal, made by the next Step.
        if (bits != before) m_pairsStale = true;
    };
    set(a, b);
    set(b, a);
}
} // namespace platform::detail
