#pragma once
// An arena for enemy AI tests: 40 m of baked ground, a disabled game manager (so enemies find
// it), a hero with a head, a collider on the "Player" layer and a health, and an enemy template
// with every component and animator name the AI uses. Enemies move by their move input at up to
// 3 m/s (no clips with root motion here).
#include "support/World.h"

#include "ai/AICharacterController.h"
#include "ai/AIController.h"
#include "ai/AIState.h"
#include "ai/AnimatorRotateToTarget.h"
#include "combat/Attack.h"
#include "combat/CharacterHealth.h"
#include "combat/EnemyCombatMechanics.h"
#include "core/TransformVar.h"
#include "flow/GameManager.h"
#include "player/CharacterAnimation.h"
#include "player/Grounder.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game::test
{
namespace Param = CharacterAnimation::Param;
namespace State = CharacterAnimation::State;

inline const int kPlayerLayer = platform::LayerMask::NameToLayer(PhysicsLayers::PlayerName);
inline const int kEnemyLayer = platform::LayerMask::NameToLayer(PhysicsLayers::EnemyName);
/// Walls and the ground are on the default layer.
constexpr int kObstacleMask = 1 << 0;

/// Sets a bool while its state plays (a reaction state's own "Reaction").
struct HoldBool : platform::StateMachineBehaviour
{
    std::string name;
    void OnStateEnter(platform::Animator& a, const platform::AnimatorStateInfo&, int) override
    {
        a.SetBool(name, true);
    }
    void OnStateExit(platform::Animator& a, const platform::AnimatorStateInfo&, int) override
    {
        a.SetBool(name, false);
    }
};

/// A looping idle; one-second detect, target-lost, ready, reaction and attack states that
/// return to it; the attack counts the combo; a looping state that turns toward the hero; a
/// death state tagged "Dead".
inline std::shared_ptr<platform::AnimatorController> EnemyController()
{
    using namespace platform;
    auto c = std::make_shared<AnimatorController>("TestThug");
    for (auto f : {Param::Forward, Param::Turn})
        c->AddFloat(std::string(f));
    for (auto b :
         {Param::OnGround, Param::FreezeRotation, Param::Reaction, Param::AttackMode, Param::IsAttacking,
          Param::Guard, Param::DamageReceiving, Param::Death, Param::LookingAround, Param::Strafe})
        c->AddBool(std::string(b));
    c->AddInt(std::string(Param::DeathStateID));
    auto& layer = c->AddLayer("Base");
    layer.AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.0f, true));
    for (auto s : {State::Detect, State::DetectFromBack, State::TargetLost, State::ReadyForAttack})
        layer.AddState(std::string(s), std::make_shared<AnimationClip>(std::string(s), 1.0f, false))
            .AddTransition("Idle")
            .ExitTime(1)
            .FixedDuration(0);
    auto& react = layer.AddState("Taunt", std::make_shared<AnimationClip>("Taunt", 1.0f, false));
    react.AddBehaviour<HoldBool>().name = Param::Reaction;
    react.AddTransition("Idle").ExitTime(1).FixedDuration(0);
    auto& attack =
        layer.AddState(std::string(State::Attack1), std::make_shared<AnimationClip>("Attack1", 1.0f, false));
    attack.AddBehaviour<Attack>();
    attack.AddTransition("Idle").ExitTime(1).FixedDuration(0);
    // Turns toward the hero while it plays.
    auto& brace = layer.AddState("Brace", std::make_shared<AnimationClip>("Brace", 1.0f, true));
    brace.AddBehaviour<AnimatorRotateToTarget>().Curve = AnimationCurve({{0, 1}, {1, 1}});
    layer.AddState("Dying", std::make_shared<AnimationClip>("Dying", 1.0f, false)).tag =
        CharacterAnimation::DeadTag;
    layer.AddAnyStateTransition("Dying").When(std::string(Param::Death)).FixedDuration(0);
    return c;
}

/// The state on layer 0, or the one being faded to.
inline std::string Playing(const platform::Animator& a)
{
    return a.IsInTransition(0) ? a.GetNextAnimatorStateInfo(0).name : a.GetCurrentAnimatorStateInfo(0).name;
}

class AITest : public ::testing::Test
{
protected:
    platform::test::World world;
    std::shared_ptr<TransformVar> playerVar = std::make_shared<TransformVar>();
    std::shared_ptr<TransformVar> headVar = std::make_shared<TransformVar>();
    std::shared_ptr<Grounder> grounder = MakeGrounder();
    /// A state with nothing to do, and the shared "stay" marker.
    std::shared_ptr<AIState> idle = std::make_shared<AIState>();
    std::shared_ptr<AIState> remain = std::make_shared<AIState>();
    platform::Ref<platform::Transform> hero;
    platform::Ref<CharacterHealth> heroHealth;
    /// Called on every enemy as it is built, before it wakes.
    std::function<void(AIController&)> configure;

    void SetUp() override
    {
        // Static and outliving scenes: no test may see another's value.
        AIController::AllAIStop = false;
        world.LoadScene("Arena", [this] { BuildArena(); });
        playerVar->SetValue(hero.Get());
        headVar->SetValue(hero->Find("Head"));
    }
    void TearDown() override { AIController::AllAIStop = false; }

    static std::shared_ptr<Grounder> MakeGrounder()
    {
        auto g = std::make_shared<Grounder>();
        g->GroundCheckOffset = {platform::Vector3(0)};
        g->PositionSpeed = 20;
        return g;
    }

    /// Ground, navigation and the hero; extra static geometry is added by `Geometry`.
    virtual void Geometry() {}

    void BuildArena()
    {
        using namespace platform;
        GameObject::Create("Navigation").AddComponent<NavMeshSurface>();
        GameObject& ground = GameObject::Create("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({40, 1, 40});
        Geometry();
        GameObject::Create("GameManager").AddComponent<GameManager>().SetEnabled(false);

        GameObject& h = GameObject::Create("Hero");
        h.SetTag(std::string(Tags::Player));
        h.SetLayer(kPlayerLayer);
        h.transform().SetPosition({0, 0, 30});
        // A kinematic body keeps the hero out of the baked navmesh.
        h.AddComponent<Rigidbody>().SetIsKinematic(true);
        auto& capsule = h.AddComponent<CapsuleCollider>();
        capsule.SetCenter({0, 0.9f, 0});
        capsule.SetHeight(1.8f);
        capsule.SetRadius(0.3f);
        heroHealth = h.AddComponent<CharacterHealth>();
        GameObject::Create("Head", h.transform()).transform().SetLocalPosition({0, 1.7f, 0});
        hero = h.transform();
    }

    /// Builds an enemy the way its template would; CurrentState is `idle` unless `configure` says.
    AIController& BuildEnemy(const std::string& name)
    {
        using namespace platform;
        auto& animator = GameObject::Create(name).AddComponent<Animator>(EnemyController());
        GameObject& root = animator.gameObject();
        root.SetLayer(kEnemyLayer);
        root.AddComponent<Rigidbody>();
        auto& capsule = root.AddComponent<CapsuleCollider>();
        capsule.SetCenter({0, 0.9f, 0});
        capsule.SetHeight(1.8f);
        capsule.SetRadius(0.3f);
        root.AddComponent<EnemyCombatMechanics>();
        root.AddComponent<CharacterHealth>();
        auto& body = root.AddComponent<AICharacterController>();
        body.m_Grounder = grounder;
        body.GroundMask = kObstacleMask;
        body.UseRootMotion = false;
        body.UseRootMotionStraf = false;
        body.MoveSpeed = 3;
        body.StrafMoveSpeed = 2;
        auto& ai = root.AddComponent<AIController>();
        ai.m_Player = playerVar;
        ai.m_PlayerHead = headVar;
        ai.CurrentState = idle;
        ai.RemainInState = remain;
        ai.DeathState = idle;
        ai.PlayerMask = 1 << kPlayerLayer;
        ai.ObstacleMask = kObstacleMask;
        GameObject::Create("Agent", root.transform()).AddComponent<NavMeshAgent>();
        GameObject& eyes = GameObject::Create("Eyes", root.transform());
        eyes.transform().SetLocalPosition({0, 1.6f, 0});
        ai.Eyes = eyes.transform();
        if (configure) configure(ai);
        return ai;
    }

    std::shared_ptr<platform::Template<AIController>> EnemyTemplate(const std::string& name = "Thug")
    {
        return std::make_shared<platform::Template<AIController>>(
            name, [this, name]() -> AIController& { return BuildEnemy(name); });
    }

    /// A live enemy (hero found, agent on) at `at`, facing along `yaw` degrees.
    AIController& Spawn(platform::Vector3 at, float yaw = 0, const std::string& name = "Thug")
    {
        AIController& ai = platform::Instantiate(*EnemyTemplate(name), at, platform::math::Euler(0, yaw, 0));
        const platform::Ref<AIController> ref(ai);
        EXPECT_TRUE(world.RunUntil([&] { return ref && ref->agent && ref->agent->Enabled(); }, 1))
            << name << " never went live";
        return ai;
    }

    void PlaceHero(platform::Vector3 at, float yaw = 0)
    {
        hero->SetPositionAndRotation(at, platform::math::Euler(0, yaw, 0));
    }
};
} // namespace game::test
