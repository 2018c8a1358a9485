// How the frame grows with a crowd: N thug-like characters chase the running hero through the
// real city, headless. Each carries what a thug carries: a character on an animator moved by
// root motion, a capsule body with its rotation frozen, a planning-only navigation agent on a
// child, the hero's ground probe, one sight ray a frame and a head-aim rig. Ground probes and
// sight rays are charged to physics, the rest of their frame code to logic.
#include "bench/support/FrameSplit.h"
#include "bench/support/GameplayBoot.h"
#include "support/World.h"
#include "content/characters/CharacterBuilder.h"
#include "content/hero/HeroAssets.h"
#include "player/CharacterController.h"
#include "player/CharacterAnimation.h"
#include "player/Grounder.h"

#include "platform/animation/Animator.h"
#include "platform/animation/HumanBodyBones.h"
#include "platform/animation/Rig.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace
{
constexpr float kFrame = 1.0f / 60.0f;
constexpr std::array kCrowds{0, 10, 30, 50, 100, 200};
constexpr int kSettleFrames = 120;
constexpr int kMeasuredFrames = 600;
// Where the crowd starts: streets this far from the hero. [Units: m]
constexpr float kSpawnMin = 8, kSpawnMax = 40;
// A chaser this close to the hero stops and faces him. [Units: m]
constexpr float kStopDistance = 1.5f;
// The hero's capsule and ground-probe geometry. [Units: m]
constexpr float kCapsuleBottom = 0.3f, kCapsuleRadius = 0.35f, kCapsuleHeight = 1.6f;
constexpr float kGroundCheckDistance = 0.6f, kGroundCheckOffset = 0.3f;
constexpr float kEyeHeight = 1.6f;
// The hero's running speed; a crowd in his way may slow him, but he must keep going. [Units: m/s]
constexpr float kHeroRunSpeed = 5;
// Turn rates of the enemies' locomotion. [Units: degrees/s]
constexpr float kStationaryTurn = 180, kMovingTurn = 360, kAirTurn = 500;

using Clock = std::chrono::steady_clock;

/// The locomotion and senses of a thug: every frame it asks its agent for the way to the hero,
/// probes the ground, looks at the hero, turns and feeds the animator; root motion moves it.
class Chaser final : public Component
{
public:
    Ref<Transform> hero;
    Ref<Transform> heroEyes;
    Ref<Animator> animator;
    Ref<Rigidbody> body;
    Ref<NavMeshAgent> agent;
    std::shared_ptr<game::Grounder> grounder;
    int groundMask = 0;
    /// What blocks sight: the city, not the other fighters, as a thug's obstacle mask has it.
    int obstacleMask = 0;
    bool grounded = false;
    bool seesHero = false;

    bool HandlesAnimatorMove() const override { return true; }

    void Update() override
    {
        if (!hero || !agent || !animator || !body) return;
        const float dt = Time::DeltaTime();
        Transform& t = transform();
        const Vector3 position = t.Position();
        agent->SetDestination(hero->Position());
        Vector3 move = agent->SteeringTarget() - position;
        move.y = 0;
        Vector3 toHero = hero->Position() - position;
        toHero.y = 0;
        move = glm::length(toHero) > kStopDistance ? math::SafeNormalize(move) : Vector3(0);

        bench::FrameSplit& split = bench::FrameSplit::Get();
        split.Charge(bench::kLogic);
        grounded = grounder->Grounded(t, kGroundCheckDistance, kGroundCheckOffset, groundMask, nullptr);
        const Vector3 eyes = t.TransformPoint({0, kEyeHeight, 0});
        const Vector3 look = heroEyes->Position() - eyes;
        RaycastHit hit;
        seesHero = !Physics::Raycast(eyes, look, hit, glm::length(look), obstacleMask, QueryTriggerInteraction::Ignore);
        split.Charge(bench::kPhysics);

        const Vector3 local = t.InverseTransformDirection(move);
        const float turn = std::atan2(local.x, local.z);
        const float rate = grounded ? math::Lerp(kStationaryTurn, kMovingTurn, math::Clamp01(local.z)) : kAirTurn;
        t.Rotate({0, turn * rate * dt, 0});
        animator->SetFloat("Forward", local.z, 0.2f, dt);
        animator->SetFloat("Turn", local.x, 0.1f + 0.2f * math::Clamp01(local.z), dt);
        animator->SetBool("OnGround", grounded);
        animator->SetApplyRootMotion(grounded);
        using R = RigidbodyConstraints;
        body->SetConstraints(grounded ? R::FreezeRotation | R::FreezePositionY : R::FreezeRotation);
    }

    void OnAnimatorMove() override
    {
        const float dt = Time::DeltaTime();
        if (!grounded || !(dt > 0) || !animator || !body) return;
        const Vector3 v = animator->DeltaPosition() / dt;
        body->SetVelocity({v.x, body->Velocity().y, v.z});
    }
};

/// A street point some way from `around`, on its level.
Vector3 SpawnPoint(std::mt19937& rng, const Vector3& around)
{
    std::uniform_real_distribution<float> angle(0, 6.2831853f), radius(kSpawnMin, kSpawnMax);
    for (int tries = 0; tries < 200; ++tries)
    {
        const float a = angle(rng), r = radius(rng);
        NavMeshHit hit;
        if (NavMesh::SamplePosition(around + Vector3(std::cos(a) * r, 0, std::sin(a) * r), hit, 3, NavMesh::AllAreas) &&
            std::abs(hit.position.y - around.y) < 1)
            return hit.position;
    }
    return around + Vector3(kSpawnMin, 0, 0);
}

Chaser& SpawnChaser(int index, const Vector3& at, Transform& hero, Transform& heroEyes)
{
    Animator& animator =
        content::characters::BuildCharacter(content::characters::ThugLook(index), content::hero::HeroAnimatorController());
    GameObject& g = animator.gameObject();
    g.SetName("Chaser");
    // Fighters' bodies live on their side's layer, as the thugs' do.
    g.SetLayer(LayerMask::NameToLayer(game::PhysicsLayers::EnemyName));
    g.transform().SetPosition(at);
    g.transform().LookAt({hero.Position().x, at.y, hero.Position().z});
    animator.SetApplyRootMotion(true);

    auto& body = g.AddComponent<Rigidbody>();
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    auto& capsule = g.AddComponent<CapsuleCollider>();
    capsule.SetRadius(kCapsuleRadius);
    capsule.SetHeight(kCapsuleHeight);
    capsule.SetCenter({0, kCapsuleBottom + kCapsuleHeight * 0.5f, 0});

    // Plans only: the body moves by root motion and the agent follows it.
    GameObject& agentObject = GameObject::Create("NavAgent", g.transform());
    auto& agent = agentObject.AddComponent<NavMeshAgent>();
    agent.SetSpeed(0);
    agent.SetRadius(kCapsuleRadius);
    agent.SetUpdateRotation(false);

    GameObject& rigObject = GameObject::Create("Rig", g.transform());
    rigObject.AddComponent<Rig>();
    auto& aim = GameObject::Create("HeadAim", rigObject.transform()).AddComponent<MultiAimConstraint>();
    aim.SetConstrainedObject(animator.GetBoneTransform(HumanBodyBones::Head));
    aim.AddSource(heroEyes);
    aim.SetLimit(70);

    auto& chaser = g.AddComponent<Chaser>();
    chaser.hero = hero;
    chaser.heroEyes = heroEyes;
    chaser.animator = animator;
    chaser.body = body;
    chaser.agent = agent;
    chaser.grounder = content::hero::HeroGrounder();
    chaser.groundMask = LayerMask::GetMask({"Default", game::PhysicsLayers::WaterName});
    chaser.obstacleMask = LayerMask::GetMask({"Default"});
    return chaser;
}

struct Figures
{
    double meanMs = 0, p95Ms = 0;
    std::array<double, bench::kSubsystemCount> subsystemMs{};
    double heroRan = 0; // [Units: m]
    int chasing = 0;    // chasers that closed in on the hero or kept moving
};

double Percentile(std::vector<double> v, double q)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string dataDir = platform::test::MakeTempDir();
    int rc = 0;
    {
        Engine engine({.fixedFrameTime = kFrame, .dataDir = dataDir});
        bench::AddProbes(engine);
        game::CharacterController* heroController = bench::BootGameplay(engine, "bench_scale");
        if (!heroController) return 1;
        Transform& hero = heroController->transform();
        Transform* heroEyes = hero.Find("CameraLookAtPoint");
        if (!heroEyes) heroEyes = &hero;
        bench::RunInCircles();
        for (int i = 0; i < 60; ++i) engine.Frame();

        std::mt19937 rng(7);
        std::vector<Ref<Chaser>> crowd;
        std::array<Figures, kCrowds.size()> figures{};
        for (size_t c = 0; c < kCrowds.size(); ++c)
        {
            const int n = kCrowds[c];
            benchmark::RegisterBenchmark(("scale_frame/" + std::to_string(n)).c_str(),
                                         [&, n, c](benchmark::State& state) {
                                             for (Ref<Chaser>& old : crowd)
                                                 if (old) Destroy(old->gameObject());
                                             crowd.clear();
                                             engine.Frame();
                                             for (int i = 0; i < n; ++i)
                                             {
                                                 crowd.emplace_back(
                                                     SpawnChaser(i, SpawnPoint(rng, hero.Position()), hero, *heroEyes));
                                             }
                                             for (int i = 0; i < kSettleFrames; ++i) engine.Frame();

                                             std::vector<Vector3> start;
                                             for (const Ref<Chaser>& ch : crowd) start.push_back(ch->transform().Position());
                                             std::vector<double> frameMs;
                                             frameMs.reserve(kMeasuredFrames);
                                             Figures& f = figures[c];
                                             Vector3 last = hero.Position();
                                             bench::FrameSplit::Get().Reset();
                                             for (auto _ : state)
                                             {
                                                 const Clock::time_point t0 = Clock::now();
                                                 engine.Frame();
                                                 frameMs.push_back(
                                                     std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                                                 f.heroRan += glm::length(hero.Position() - last);
                                                 last = hero.Position();
                                             }
                                             const double frames = static_cast<double>(frameMs.size());
                                             for (double ms : frameMs) f.meanMs += ms / frames;
                                             f.p95Ms = Percentile(frameMs, 0.95);
                                             for (size_t s = 0; s < bench::kSubsystemCount; ++s)
                                                 f.subsystemMs[s] = bench::FrameSplit::Get().Totals()[s] / frames;
                                             for (size_t i = 0; i < crowd.size(); ++i)
                                             {
                                                 const Vector3 p = crowd[i]->transform().Position();
                                                 if (glm::length(p - start[i]) > 3 ||
                                                     glm::length(p - hero.Position()) < kStopDistance * 3)
                                                     ++f.chasing;
                                             }
                                             state.counters["chasing"] = f.chasing;
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(kMeasuredFrames);
        }
        benchmark::RunSpecifiedBenchmarks();

        for (size_t c = 0; c < kCrowds.size(); ++c)
        {
            const Figures& f = figures[c];
            const int n = kCrowds[c];
            std::printf("INFO crowd %d: hero ran %.0f m, %d chasing, p95 %.2f ms\n", n, f.heroRan, f.chasing, f.p95Ms);
            // The crowd must really run after a really running hero, or the figure flatters.
            if (f.heroRan < 0.25 * kMeasuredFrames * kFrame * kHeroRunSpeed || f.chasing < n * 8 / 10)
            {
                std::fprintf(stderr, "bench_scale: with %d chasers the hero ran %.0f m and %d chased\n", n,
                             f.heroRan, f.chasing);
                rc = 1;
            }
        }
        for (size_t c = 0; c < kCrowds.size(); ++c)
        {
            const Figures& f = figures[c];
            std::printf("RESULT scale_frame_ms_%d %.3f ms\n", kCrowds[c], f.meanMs);
            std::printf("RESULT scale_frame_p95_ms_%d %.3f ms\n", kCrowds[c], f.p95Ms);
            for (size_t s = 0; s < bench::kSubsystemCount; ++s)
                std::printf("RESULT scale_%s_ms_%d %.3f ms\n", bench::kSubsystemNames[s], kCrowds[c],
                            f.subsystemMs[s]);
        }
        const double over = figures[3].meanMs > 0 ? figures[5].meanMs / figures[3].meanMs : 0;
        std::printf("RESULT scale_200_over_50 %.2f x\n", over);
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return rc;
}
