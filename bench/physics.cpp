// Cost of one physics step with a crowd: 200 capsule bodies on a static city mesh, 1,000 ray casts
// and 200 overlap spheres per step. The same load runs through the engine's physics layer (inside
// whole engine frames) and through Bullet called directly, so the layer's overhead shows as a ratio.
#include "support/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Transform.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace
{
// Two copies of one crowd stand on the same mesh, one made of engine components and one of Bullet
// objects. On either side a step sets the walkers' velocities, reads their feet, turns these into
// rays and spheres through MakeQueries and counts the hits in a Tally. main first runs both sides
// in lockstep and compares the summed tallies, then times them in alternating benchmark rounds on
// the same two worlds, whose state carries over from round to round. Constants, spawn points and
// query code are shared, so a change to them reaches both sides at once.
constexpr int kCapsules = 200;
constexpr float kStep = 0.02f;
constexpr float kRadius = 0.4f, kHeight = 1.8f, kMass = 70;
constexpr float kAngularDrag = 0.05f;
constexpr int kRounds = 5; // interleaved measurements per variant; the fastest counts
constexpr int kLockstepWalk = 100; // steps both sides walk side by side, comparing hits

// --- The shared scene ---

struct CityMesh
{
    std::vector<Vector3> vertices;
    std::vector<int> indices;
};

/// 200 m square of 10 m ground cells with 8 x 8 blocks of boxy buildings between 10 m streets.
CityMesh MakeCity()
{
    CityMesh m;
    const int cells = 20;
    const float cell = 10, origin = -100;
    // Both loops include the end value because 20 cells need 21 corner points a side: 441 vertices
    // for 800 ground triangles.
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            m.vertices.push_back({origin + x * cell, 0, origin + z * cell});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
        {
            // For x = 3, z = 2 the corners are a = 45, b = 46, c = 66 and d = 67. The index order
            // a, c, b and b, c, d turns both normals upwards.
            const int a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    for (int bz = 0; bz < 8; ++bz)
        for (int bx = 0; bx < 8; ++bx)
        {
            // Blocks 15 m wide at a pitch of 25 m leave the 10 m streets; the last one ends at -90
            // + 7 * 25 + 15 = 100, the edge of the ground.
            const float x0 = origin + 10 + bx * 25.0f, z0 = origin + 10 + bz * 25.0f, size = 15;
            // Heights run from 6 m to at most 35 m: block (2, 3) gives 53 % 30 = 23, so 29 m.
            const float h = 6 + static_cast<float>((bx * 7 + bz * 13) % 30);
            // Must be read before the corners are added, as the face indices below count from it.
            const int base = static_cast<int>(m.vertices.size());
            // The bits of i choose the corner: 1 for the far x side, 2 for the roof, 4 for the far
            // z side.
            for (int i = 0; i < 8; ++i)
                m.vertices.push_back({x0 + ((i & 1) ? size : 0), (i & 2) ? h : 0, z0 + ((i & 4) ? size : 0)});
            // Four walls and a roof, wound to face outwards; there is no floor. Each quad becomes
            // two triangles sharing its first and third corner.
            static constexpr int kQuads[5][4] = {
                {0, 4, 6, 2}, {1, 3, 7, 5}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
            for (const auto& q : kQuads)
                m.indices.insert(m.indices.end(), {base + q[0], base + q[1], base + q[2], base + q[0],
                                                   base + q[2], base + q[3]});
        }
    return m;
}

/// Feet positions on the streets, in a 20 x 10 grid.
Vector3 SpawnPoint(int i)
{
    // Number 21 is column 1 of row 1: x = -85, z = -72.5. The feet start 0.3 m up, so the capsules
    // drop at first.
    return {-95.0f + static_cast<float>(i % 20) * 10.0f, 0.3f, -97.5f + static_cast<float>(i / 20) * 25.0f};
}

/// Slow circles, different for each capsule.
Vector3 WalkVelocity(int i, int step)
{
    // The angle grows by 0.01 rad a step from a start of i rad. At 1.5 m/s and 0.5 rad/s that is a
    // circle of 3 m radius, closed after about 628 steps.
    const float a = static_cast<float>(step) * kStep * 0.5f + static_cast<float>(i);
    return {1.5f * std::cos(a), 0, 1.5f * std::sin(a)};
}

struct Query
{
    Vector3 origin, direction;
    float length;
};

/// The step's queries from the capsules' feet, as characters make them: three ground checks each
/// (a little above the feet, so they start inside the own capsule), a sight line to the next
/// capsule along the street, a landing check from 100 m up, and a hit sphere at each chest.
void MakeQueries(const std::vector<Vector3>& feet, std::vector<Query>& rays, std::vector<Vector3>& spheres)
{
    // The callers pass the same vectors every step, so their storage is reused once it has grown.
    rays.clear();
    spheres.clear();
    const int n = static_cast<int>(feet.size());
    for (int i = 0; i < n; ++i)
    {
        // Starting 0.3 m above the feet with a length of 0.6 m, each ray ends 0.3 m below them.
        for (const Vector3 offset :
             {Vector3(0, 0.3f, 0.2f), Vector3(-0.2f, 0.3f, -0.1f), Vector3(0.2f, 0.3f, -0.1f)})
            rays.push_back({feet[i] + offset, {0, -1, 0}, 0.6f});
        // The modulo closes the ring: the last capsule looks at the first.
        const Vector3 from = feet[i] + Vector3(0, 1.6f, 0), to = feet[(i + 1) % n] + Vector3(0, 1.6f, 0);
        const float len = glm::length(to - from);
        // Two capsules on the same spot would mean a division by zero, so the ray then gets a
        // fixed direction and a length of 0.1 m.
        rays.push_back({from, len > 0 ? (to - from) / len : Vector3(1, 0, 0), std::max(len, 0.1f)});
        // The height is absolute, not measured from the feet: the ray runs from y = 100 to y =
        // -100, 3 m and 2 m beside the capsule.
        rays.push_back({{feet[i].x + 3, 100, feet[i].z - 2}, {0, -1, 0}, 200});
        spheres.push_back(feet[i] + Vector3(0, 1, 0));
    }
}

/// Hits of the last step, to check both sides do the same work.
struct Tally
{
    long rayHits = 0, overlapHits = 0;
};

// --- Through the engine's physics layer ---

/// Drives the crowd from FixedUpdate, as game code would.
class Crowd : public Component
{
public:
    void FixedUpdate() override
    {
        // Counted while standing too, as in DirectWorld::Step, so both sides are at the same angle
        // when walking begins.
        ++step;
        feet.clear();
        for (size_t i = 0; i < bodies.size(); ++i)
        {
            Rigidbody& b = *bodies[i];
            if (walking)
            {
                const Vector3 v = WalkVelocity(static_cast<int>(i), step);
                // The vertical speed is kept; writing 0 here would cancel the fall that gravity
                // has built up.
                b.SetVelocity({v.x, b.Velocity().y, v.z});
            }
            feet.push_back(b.transform().Position());
        }
        MakeQueries(feet, rays, spheres);
        // Reset each step, so a reader must collect the tally before the next one.
        tally = {};
        RaycastHit hit;
        for (const Query& q : rays)
            tally.rayHits += Physics::Raycast(q.origin, q.direction, hit, q.length, AllLayers,
                                              QueryTriggerInteraction::Ignore);
        for (const Vector3& c : spheres)
            tally.overlapHits += static_cast<long>(Physics::OverlapSphere(c, 1.0f).size());
    }

    // Not owned: the scene builder fills it, and the bodies must live as long as this component
    // updates.
    std::vector<Rigidbody*> bodies;
    bool walking = false;
    int step = 0;
    Tally tally;

private:
    std::vector<Vector3> feet, spheres;
    std::vector<Query> rays;
};

Crowd* BuildEngineScene(const CityMesh& city)
{
    Crowd* crowd = nullptr;
    // The builder captures city and the local crowd by reference, so it may run only while
    // BuildEngineScene is still on the stack, that is within Boot.
    SceneManager::Register("PhysicsBench", 0,
                           [&]
                           {
                               GameObject::Create("City").AddComponent<MeshCollider>().SetMesh(city.vertices,
                                                                                               city.indices);
                               crowd = &GameObject::Create("Crowd").AddComponent<Crowd>();
                               for (int i = 0; i < kCapsules; ++i)
                               {
                                   GameObject& g = GameObject::Create("Walker" + std::to_string(i));
                                   g.transform().SetPosition(SpawnPoint(i));
                                   auto& body = g.AddComponent<Rigidbody>();
                                   body.SetMass(kMass);
                                   body.SetAngularDrag(kAngularDrag);
                                   body.SetConstraints(RigidbodyConstraints::FreezeRotation);
                                   auto& capsule = g.AddComponent<CapsuleCollider>();
                                   capsule.SetRadius(kRadius);
                                   capsule.SetHeight(kHeight);
                                   // Lifts the capsule by 0.9 m so that the transform sits at the
                                   // feet. The Bullet bodies have their origin at the capsule's
                                   // middle instead.
                                   capsule.SetCenter({0, kHeight / 2, 0});
                                   crowd->bodies.push_back(&body);
                               }
                           });
    Engine::Get().Boot("PhysicsBench");
    return crowd;
}

// --- Through Bullet directly ---

class DirectWorld
{
public:
    // Bullet's mesh array points into city's vectors instead of copying them, so city must outlive
    // this object and stay unchanged. The vertex stride is sizeof(Vector3). btCapsuleShape wants
    // the cylinder part alone: 1.8 - 2 * 0.4 = 1 m.
    explicit DirectWorld(const CityMesh& city)
        : m_dispatcher(&m_config), m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_config),
          m_mesh(static_cast<int>(city.indices.size() / 3), const_cast<int*>(city.indices.data()),
                 3 * sizeof(int), static_cast<int>(city.vertices.size()),
                 const_cast<btScalar*>(&city.vertices[0].x), sizeof(Vector3)),
          m_cityShape(&m_mesh, true), m_capsuleShape(kRadius, kHeight - 2 * kRadius)
    {
        m_world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet then refreshes the bounding boxes of active bodies only, and leaves out the
        // static city and the sleepers.
        m_world.setForceUpdateAllAabbs(false);
        // A mass of 0 makes the body static.
        m_city =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &m_cityShape));
        m_world.addRigidBody(m_city.get());
        btVector3 inertia;
        m_capsuleShape.calculateLocalInertia(kMass, inertia);
        // Same damping as the layer's angular drag at this step length.
        const float angularDamping = 1.0f - std::pow(1.0f + kAngularDrag * kStep, -1.0f / kStep);
        for (int i = 0; i < kCapsules; ++i)
        {
            const Vector3 p = SpawnPoint(i) + Vector3(0, kHeight / 2, 0);
            // The body starts at the transform held by its motion state and keeps a raw pointer to
            // it. The separate allocation keeps that address valid while the vector grows.
            m_states.push_back(std::make_unique<btDefaultMotionState>(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z))));
            auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(
                kMass, m_states.back().get(), &m_capsuleShape, inertia));
            // Blocks rotation about all axes, the counterpart of FreezeRotation.
            body->setAngularFactor(btVector3(0, 0, 0));
            body->setSleepingThresholds(0.1f, 0.1f);
            // Bullet multiplies the spin by (1 - damping)^dt. The damping of about 0.0487 gives 1
            // / (1 + 0.05 * 0.02) = 0.999 per step of 0.02 s.
            body->setDamping(0, angularDamping);
            m_world.addRigidBody(body.get());
            m_bodies.push_back(std::move(body));
        }
    }
    ~DirectWorld()
    {
        // The bodies are destroyed before m_world, whose destructor still visits whatever objects
        // it holds, so they have to be taken out first.
        for (auto& b : m_bodies)
            m_world.removeRigidBody(b.get());
        m_world.removeRigidBody(m_city.get());
    }

    void Step()
    {
        ++m_step;
        m_feet.clear();
        for (size_t i = 0; i < m_bodies.size(); ++i)
        {
            btRigidBody& b = *m_bodies[i];
            if (walking)
            {
                const Vector3 v = WalkVelocity(static_cast<int>(i), m_step);
                b.setLinearVelocity(btVector3(v.x, b.getLinearVelocity().y(), v.z));
                // Setting a velocity does not wake a sleeping body in Bullet; without this call a
                // settled walker would stay put.
                b.activate(true);
            }
            btTransform t;
            // The motion state holds the pose after the previous step, so the queries see the
            // world before this step's movement.
            m_states[i]->getWorldTransform(t);
            const btVector3 o = t.getOrigin();
            // From the capsule's middle back to the feet, where MakeQueries expects the position.
            m_feet.push_back({o.x(), o.y() - kHeight / 2, o.z()});
        }
        MakeQueries(m_feet, m_rays, m_spheres);
        tally = {};
        for (const Query& q : m_rays)
        {
            const btVector3 from(q.origin.x, q.origin.y, q.origin.z);
            const Vector3 end = q.origin + q.direction * q.length;
            const btVector3 to(end.x, end.y, end.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            // Selects Bullet's GJK convex cast for rays against convex shapes such as the
            // capsules. Another algorithm may decide grazing rays differently and so change the
            // hit count.
            cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            m_world.rayTest(from, to, cb);
            tally.rayHits += cb.hasHit();
        }
        struct Touching : btCollisionWorld::ContactResultCallback
        {
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                     const btCollisionObjectWrapper* b, int, int) override
            {
                // Bullet also reports points of shapes that are close but still apart; only
                // touching or overlapping ones count.
                if (cp.getDistance() > 0) return 0;
                // The probe may come as either of the two objects, so the other one is picked by
                // comparison.
                const btCollisionObject* o =
                    a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
                // One object can give several contact points, as the city does with its many
                // triangles, but counts as one overlap.
                if (std::find(found.begin(), found.end(), o) == found.end()) found.push_back(o);
                return 0;
            }
            const btCollisionObject* probe = nullptr;
            std::vector<const btCollisionObject*> found;
        };
        btSphereShape sphere(1.0f);
        for (const Vector3& c : m_spheres)
        {
            // The probe is never added to the world, so it cannot push the walkers or be hit by a
            // ray.
            btCollisionObject probe;
            probe.setCollisionShape(&sphere);
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
            Touching cb;
            cb.probe = &probe;
            m_world.contactTest(&probe, cb);
            tally.overlapHits += static_cast<long>(cb.found.size());
        }
        // With 0 substeps Bullet advances by exactly kStep in one step. A positive number would
        // cut the time into its default 1/60 s steps and interpolate the poses.
        m_world.stepSimulation(kStep, 0);
    }

    bool walking = false;
    Tally tally;

private:
    // The order of these members matters: each object comes after those it points to, since
    // members are built from top to bottom and destroyed in reverse.
    btDefaultCollisionConfiguration m_config;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world;
    btTriangleIndexVertexArray m_mesh;
    btBvhTriangleMeshShape m_cityShape;
    btCapsuleShape m_capsuleShape;
    std::unique_ptr<btRigidBody> m_city;
    std::vector<std::unique_ptr<btDefaultMotionState>> m_states;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
    int m_step = 0;
    std::vector<Vector3> m_feet, m_spheres;
    std::vector<Query> m_rays;
};

// --- Measuring ---

/// Keeps the fastest round of each benchmark, by name.
class Fastest : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
        {
            // Cuts off the round and whatever the library appends, so
            // "walking/ours#3/min_time:0.500" is stored as "walking/ours".
            const std::string name = r.benchmark_name().substr(0, r.benchmark_name().find('#'));
            const double ms = r.GetAdjustedRealTime();
            auto it = best.find(name);
            if (it == best.end() || ms < it->second) best[name] = ms;
        }
    }
    std::map<std::string, double> best;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string dataDir = platform::test::MakeTempDir();
    int rc = 0;
    {
        // The lockstep run counts on one FixedUpdate per frame: a frame without one would leave
        // the old tally to be added again.
        Engine engine({.fixedFrameTime = kStep, .dataDir = dataDir});
        const CityMesh city = MakeCity();
        Crowd* crowd = BuildEngineScene(city);
        DirectWorld direct(city);

        // Both crowds fall onto the city and settle, then walk a while in lockstep: step for step,
        // both sides must find the same hits, or the comparison measures different work.
        Tally oursHits, bulletHits;
        for (int i = 0; i < 300 + kLockstepWalk; ++i)
        {
            // Set before either side steps, so both begin to walk in the same step, after 300
            // steps of standing.
            crowd->walking = direct.walking = i >= 300;
            engine.Frame();
            direct.Step();
            oursHits.rayHits += crowd->tally.rayHits;
            oursHits.overlapHits += crowd->tally.overlapHits;
            bulletHits.rayHits += direct.tally.rayHits;
            bulletHits.overlapHits += direct.tally.overlapHits;
        }
        std::printf("INFO hits over %d steps: ours %ld rays %ld overlaps, bullet %ld rays %ld overlaps\n",
                    300 + kLockstepWalk, oursHits.rayHits, oursHits.overlapHits, bulletHits.rayHits, bulletHits.overlapHits);
        // A mismatch makes the exit code 1, but the timings still run and are printed.
        if (oursHits.rayHits != bulletHits.rayHits || oursHits.overlapHits != bulletHits.overlapHits)
        {
            std::fprintf(stderr, "bench_physics: the engine's queries found other hits than Bullet's\n");
            rc = 1;
        }

        const auto ours = [&](bool walking)
        {
            // walking is copied because the returned function runs after this call has ended; the
            // engine and the crowd are captured by reference.
            return [&, walking](benchmark::State& state)
            {
                crowd->walking = walking;
                // Leaves the first frames after a change of mode out of the timing. The library
                // may call this function several times with rising iteration counts, so they run
                // before each attempt.
                for (int i = 0; i < 20; ++i)
                    engine.Frame();
                for (auto _ : state)
                    engine.Frame();
            };
        };
        const auto bullet = [&](bool walking)
        {
            return [&, walking](benchmark::State& state)
            {
                direct.walking = walking;
                for (int i = 0; i < 20; ++i)
                    direct.Step();
                for (auto _ : state)
                    direct.Step();
            };
        };
        // Settled first (the crowd asleep), then walking; rounds interleave the two sides.
        const auto add = [](std::string name, int round, auto fn)
        {
            name += '#';
            name += std::to_string(round);
            benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->MinTime(0.5);
        };
        for (const bool walking : {false, true})
        {
            const std::string variant = walking ? "walking" : "settled";
            for (int r = 0; r < kRounds; ++r)
            {
                // Registration order is run order: ours#0, bullet#0, ours#1 and so on, so a slow
                // spell of the machine tends to hit both sides.
                add(variant + "/ours", r, ours(walking));
                add(variant + "/bullet", r, bullet(walking));
            }
        }
        Fastest reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);

        const auto& best = reporter.best;
        // A benchmark filter on the command line can leave names out, and at() below would throw
        // for them.
        if (!best.count("walking/ours") || !best.count("walking/bullet") || !best.count("settled/ours") ||
            !best.count("settled/bullet"))
        {
            std::fprintf(stderr, "bench_physics: a benchmark did not run\n");
            rc = 1;
        }
        else
        {
            std::printf("RESULT physics_step_settled_ms %.4f ms\n", best.at("settled/ours"));
            // Above 1 the engine is slower: 3 ms against 2 ms prints 1.500.
            std::printf("RESULT physics_vs_bullet_settled %.3f x\n",
                        best.at("settled/ours") / best.at("settled/bullet"));
            std::printf("RESULT physics_step_ms %.4f ms\n", best.at("walking/ours"));
            std::printf("RESULT physics_vs_bullet %.3f x\n",
                        best.at("walking/ours") / best.at("walking/bullet"));
        }
    }
    std::error_code ec;
    // The error_code overload does not throw, so a failed clean-up leaves the exit code alone.
    std::filesystem::remove_all(dataDir, ec);
    return rc;
}
