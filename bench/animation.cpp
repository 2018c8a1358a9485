// Cost of animating a crowd of fighters: a 2D locomotion blend tree, jumps through any-state
// triggers and exit times, explicit cross-fades, bool-writing state behaviours, a second
// layer, root motion taken by the owner, and a head-aim rig.
#include "content/characters/GroundClips.h"
#include "content/characters/Skeleton.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Rig.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Transform.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

using namespace platform;
using namespace content::characters;

namespace
{
constexpr int kCharacters = 50;
// Serves as the engine's fixed frame time, the animation step and the damping step, so all three
// advance together.
constexpr float kFrame = 1.0f / 60.0f;

/// Sets a bool inside a window of the state's normalised time, as attack states do.
struct BoolWindow : StateMachineBehaviour
{
    std::string name;
    float from = 0.1f, to = 0.8f;
    void OnStateUpdate(Animator& a, const AnimatorStateInfo& s, int) override
    {
        // Keeps only the fraction, so the window repeats on each loop: 2.35 becomes 0.35, which
        // lies between 0.1 and 0.8 and sets the bool.
        const float t = s.normalizedTime - std::floor(s.normalizedTime);
        a.SetBool(name, t > from && t < to);
    }
    // Without this, a state left in mid-window would leave its bool true, since the update above
    // no longer runs to clear it.
    void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override { a.SetBool(name, false); }
};

/// Reads the root motion while the state moves, as force behaviours do.
struct MoveReader : StateMachineBehaviour
{
    float sum = 0;
    void OnStateMove(Animator& a, const AnimatorStateInfo& s, int) override
    {
        // Adds a distance to a parameter value, so the sum has no meaning beyond giving both reads
        // a use. The time is not wrapped here, unlike in BoolWindow.
        if (s.normalizedTime > 0.2f) sum += a.DeltaPosition().z + a.GetFloat("Forward");
    }
};

/// Moves the body by the root motion.
struct Mover : Component
{
    bool HandlesAnimatorMove() const override { return true; }
    void OnAnimatorMove() override
    {
        const Animator& a = *GetComponent<Animator>();
        Vector3 p = transform().Position() + a.DeltaPosition();
        // Keeps positions bounded however many frames the benchmark runs: past 50 m from the world
        // origin the body restarts there.
        if (glm::length(p) > 50) p = Vector3(0);
        // The delta is multiplied on the right, so it turns the body about its own axes.
        transform().SetPositionAndRotation(p, transform().Rotation() * a.DeltaRotation());
    }
};

// Builds the controller that the whole crowd shares. The Jump trigger enters Jump from any state;
// Jump gives way to Fall at 0.9 of its length, Fall to Land once OnGround is true, and Land to
// Grounded at 0.8. Drive supplies the trigger and the OnGround changes that keep this cycle going.
std::shared_ptr<AnimatorController> FighterController()
{
    const GroundClips& g = GroundMovementClips();
    auto c = std::make_shared<AnimatorController>("BenchFighter");
    c->AddFloat("Forward");
    c->AddFloat("Turn");
    c->AddBool("OnGround", true);
    c->AddTrigger("Jump");
    // These two bools are written by the BoolWindow behaviours below, whose names must match them.
    c->AddBool("FreezeRotation");
    c->AddBool("Jumping");
    auto& base = c->AddLayer("Base");
    auto& grounded = base.AddState("Grounded", GroundLocomotionTree());
    grounded.AddBehaviour<BoolWindow>().name = "FreezeRotation";
    grounded.AddBehaviour<MoveReader>();
    auto& jump = base.AddState("Jump", g.jump);
    jump.AddBehaviour<BoolWindow>().name = "Jumping";
    jump.AddTransition("Fall").ExitTime(0.9f).FixedDuration(0.1f);
    base.AddState("Fall", g.fall).AddTransition("Land").When("OnGround").FixedDuration(0.1f);
    auto& land = base.AddState("Land", g.land);
    land.AddBehaviour<MoveReader>();
    land.AddTransition("Grounded").ExitTime(0.8f).FixedDuration(0.2f);
    base.AddAnyStateTransition("Jump").When("Jump").FixedDuration(0.1f);
    auto& upper = c->AddLayer("Arms", 0.3f);
    // Limits the layer to the upper and lower arms, leaving the other bones to the base layer.
    upper.boneMask = BoneBit(HumanBodyBones::LeftUpperArm) | BoneBit(HumanBodyBones::LeftLowerArm) |
                     BoneBit(HumanBodyBones::RightUpperArm) | BoneBit(HumanBodyBones::RightLowerArm);
    upper.AddState("Idle", g.idle);
    return c;
}

// Holds plain pointers into the scene without owning anything, so it may be used only while that
// scene is alive.
struct Crowd
{
    std::vector<Animator*> animators;
    Transform* target = nullptr;
};

Crowd Build()
{
    Crowd crowd;
    const auto controller = FighterController();
    crowd.target = &GameObject::Create("Target").transform();
    crowd.target->SetPosition({0, 1.7f, 10});
    for (int i = 0; i < kCharacters; ++i)
    {
        GameObject& root = GameObject::Create("Fighter");
        // Rows of ten, 2 m apart: fighter 23 stands at x = 6, z = 4.
        root.transform().SetPosition({static_cast<float>(i % 10) * 2, 0, static_cast<float>(i / 10) * 2});
        const Bones bones = BuildSkeleton(root.transform(), {});
        root.AddComponent<Mover>();
        Animator& a = root.AddComponent<Animator>(controller);
        crowd.animators.push_back(&a);
        GameObject& rig = GameObject::Create("Rig", root.transform());
        rig.AddComponent<Rig>().SetWeight(0.7f);
        // The constraint sits on a child of the rig's object, which is itself a child of the
        // fighter.
        auto& aim = GameObject::Create("HeadAim", rig.transform()).AddComponent<MultiAimConstraint>();
        aim.SetConstrainedObject(bones[BoneIndex(HumanBodyBones::Head)]);
        aim.AddSource(*crowd.target);
        aim.SetLimit(70);
    }
    return crowd;
}

/// What game code asks of the animators each frame: damped move parameters, jumps, landings
/// and the odd explicit cross-fade, staggered across the crowd.
void Drive(const Crowd& crowd, long frame)
{
    const float t = static_cast<float>(frame) * kFrame;
    for (size_t i = 0; i < crowd.animators.size(); ++i)
    {
        Animator& a = *crowd.animators[i];
        // Shifts each fighter by 0.37 s, so that the crowd does not blend the same pose at once.
        const float phase = t + static_cast<float>(i) * 0.37f;
        // Forward swings between 0 and 1 and Turn between -0.4 and 0.4; the last two arguments are
        // the damping time and the frame step.
        a.SetFloat("Forward", 0.5f + 0.5f * std::sin(phase * 0.8f), 0.1f, kFrame);
        a.SetFloat("Turn", 0.4f * std::sin(phase * 0.5f), 0.1f, kFrame);
        // Each fighter repeats a cycle of 180 frames, 3 s, running 7 frames ahead of the one
        // before. Fighter 10 jumps at frame 110, as 110 + 70 = 180 wraps to 0.
        const long local = (frame + static_cast<long>(i) * 7) % 180;
        if (local == 0)
        {
            a.SetTrigger("Jump");
            a.SetBool("OnGround", false);
        }
        // Landing comes 50 frames after the jump, about 0.83 s; Fall cannot move on to Land before
        // this.
        if (local == 50) a.SetBool("OnGround", true);
        if (local == 120) a.CrossFadeInFixedTime("Grounded", 0.15f);
    }
}

// Carry the figures from BM_Crowd to main. The library may call the benchmark several times while
// it looks for an iteration count, and each call overwrites them.
double g_animatorUs = 0, g_rigUs = 0;

void BM_Crowd(benchmark::State& state)
{
    const auto dir = std::filesystem::temp_directory_path() / "aegis-bench-animation";
    EngineConfig config;
    config.fixedFrameTime = kFrame;
    config.dataDir = dir.string();
    Engine engine(config);
    Crowd crowd;
    // Registered before Boot, since the crowd is built when the scene loads; the lambda fills the
    // local that the timed loop uses.
    SceneManager::Register("Bench", 0, [&] { crowd = Build(); });
    engine.Boot();
    // One whole frame runs untimed, which keeps first-frame work out of the figures.
    engine.Frame();
    AnimationSystem& system = AnimationSystem::Get();
    using Clock = std::chrono::steady_clock;
    Clock::duration animate{}, rigs{};
    long frame = 0;
    for (auto _ : state)
    {
        // Drive runs before the first clock reading, so its cost is in the benchmark's own time
        // but not in the two reported figures.
        Drive(crowd, frame++);
        const auto t0 = Clock::now();
        // The two animation steps are called directly instead of through engine.Frame, which
        // leaves the engine's other work out. The rigs come second because they adjust the pose
        // that the first step produces.
        system.OnFrameAnimate(kFrame);
        const auto t1 = Clock::now();
        system.OnPostLateUpdate();
        rigs += Clock::now() - t1;
        animate += t1 - t0;
    }
    // Counts fighter-frames: 1000 iterations of 50 fighters give 50,000, so each figure is the
    // cost of one fighter for one frame.
    const double perFrame = static_cast<double>(state.iterations()) * kCharacters;
    g_animatorUs = std::chrono::duration<double, std::micro>(animate).count() / perFrame;
    g_rigUs = std::chrono::duration<double, std::micro>(rigs).count() / perFrame;
    state.counters["animator_us_per_character"] = g_animatorUs;
    state.counters["rig_us_per_character"] = g_rigUs;
    // The engine stops before its data directory is deleted.
    engine.Shutdown();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Crowd)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Stays at 0.00 when a command-line filter leaves BM_Crowd out.
    std::printf("RESULT animator_us_per_character %.2f us\n", g_animatorUs);
    std::printf("RESULT rig_us_per_character %.2f us\n", g_rigUs);
    return 0;
}
