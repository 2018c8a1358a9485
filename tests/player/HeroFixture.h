#pragma once
// A hero on flat ground for locomotion, input and camera tests: an animator whose controller
// has every parameter the hero's components use, a body, a capsule, the locomotion component
// with a one-ray ground checker and, on request, the input component.
#include "support/World.h"

#include "core/TransformVar.h"
#include "player/CharacterAnimation.h"
#include "player/CharacterController.h"
#include "player/ControllerInputManager.h"
#include "player/Grounder.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

#include <functional>
#include <memory>
#include <string>

namespace game::test
{
namespace Param = CharacterAnimation::Param;
namespace State = CharacterAnimation::State;

/// Sets a bool when its state starts (the asset's own "Jumping" bookkeeping).
struct SetBoolOnEnter : platform::StateMachineBehaviour
{
    std::string name;
    bool value = true;
    void OnStateEnter(platform::Animator& a, const platform::AnimatorStateInfo&, int) override { a.SetBool(name, value); }
};

inline std::shared_ptr<platform::AnimatorController> HeroController()
{
    using namespace platform;
    auto c = std::make_shared<AnimatorController>("TestHero");
    for (auto f : {Param::Forward, Param::Turn, Param::FlyUp, Param::JumpHeight, Param::JumpForward})
        c->AddFloat(std::string(f));
    for (auto b : {Param::OnGround, Param::IsFlying, Param::Jumping, Param::Interacting, Param::FreezeRotation,
                   Param::BoostStart, Param::StopMove, Param::AttackMode, Param::DamageReceiving,
                   Param::SuperHeroLanding, Param::Reaction, Param::Ability})
        c->AddBool(std::string(b));
    auto& layer = c->AddLayer("Base");
    layer.AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.0f, true));
    auto& jump = layer.AddState(std::string(State::Jump), std::make_shared<AnimationClip>("Jump", 0.5f, false));
    jump.AddBehaviour<SetBoolOnEnter>().name = Param::Jumping;
    auto& land = layer.AddState(std::string(State::Land), std::make_shared<AnimationClip>("Land", 0.5f, false));
    auto& clear = land.AddBehaviour<SetBoolOnEnter>();
    clear.name = Param::Jumping;
    clear.value = false;
    land.AddTransition("Idle").ExitTime(1).FixedDuration(0);
    // Flight states, entered by name only.
    for (auto state : {State::FastMoveStart, State::FastMoveStop, State::SuperHeroLanding, State::DodgeRight,
                       State::DodgeLeft, State::DodgeUp, State::DodgeDown})
        layer.AddState(std::string(state), std::make_shared<AnimationClip>(std::string(state), 0.5f, false));
    return c;
}

/// Calls Move every physics step with `move`, a one-shot `jump` and `boost`, as the input
/// component does; the hooks run just before and after it.
class MoveDriver : public platform::Component
{
public:
    platform::Vector3 move{0};
    bool jump = false;
    bool boost = false;
    std::function<void()> beforeMove, afterMove;
    void FixedUpdate() override
    {
        if (beforeMove) beforeMove();
        if (auto* c = GetComponent<CharacterController>()) c->Move(move, jump, boost);
        jump = false;
        if (afterMove) afterMove();
    }
};

struct HeroOptions
{
    /// Drive with MoveDriver; otherwise the input component drives.
    bool driver = true;
    bool withGrounder = true;
    /// Ground under the hero (a 200 m box whose top is y = 0).
    bool ground = true;
    platform::Vector3 start{0};
};

struct HeroScene
{
    platform::Ref<CharacterController> controller;
    platform::Ref<platform::Rigidbody> body;
    platform::Ref<platform::Animator> animator;
    platform::Ref<MoveDriver> driver;
    platform::Ref<ControllerInputManager> input;
    std::shared_ptr<TransformVar> camera = std::make_shared<TransformVar>();

    /// Builds the hero in the scene being built.
    void Build(const HeroOptions& o = {})
    {
        using namespace platform;
        if (o.ground)
        {
            auto& ground = GameObject::Create("Ground");
            ground.transform().SetPosition({0, -0.5f, 0});
            ground.AddComponent<BoxCollider>().SetSize({200, 1, 200});
        }
        auto& hero = GameObject::Create("Hero");
        hero.transform().SetPosition(o.start);
        animator = hero.AddComponent<Animator>(HeroController());
        animator->SetUpdateMode(AnimatorUpdateMode::AnimatePhysics);
        body = hero.AddComponent<Rigidbody>();
        auto& capsule = hero.AddComponent<CapsuleCollider>();
        // Clear of the ground, so contacts never brake the written velocity.
        capsule.SetCenter({0, 0.95f, 0});
        capsule.SetHeight(1.8f);
        capsule.SetRadius(0.3f);
        auto& c = hero.AddComponent<CharacterController>();
        c.UseRootMotion = false;
        if (o.withGrounder)
        {
            auto grounder = std::make_shared<Grounder>();
            grounder->GroundCheckOffset = {{0, 0, 0}};
            grounder->PositionSpeed = 20;
            c.m_Grounder = grounder;
        }
        controller = c;
        if (o.driver)
            driver = hero.AddComponent<MoveDriver>();
        else
        {
            auto& i = hero.AddComponent<ControllerInputManager>();
            i.m_Camera = camera;
            input = i;
        }
    }

    platform::Vector3 Velocity() const { return body->Velocity(); }
    float Yaw() const { return controller->transform().EulerAngles().y; }
};
} // namespace game::test
