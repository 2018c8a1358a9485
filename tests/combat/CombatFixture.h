#pragma once
// Fighters for combat tests: a root object with a combat component of either side, a hit box on
// its own child in front of the chest and a hurt box collider on another child.
#include "support/World.h"

#include "combat/EnemyCombatMechanics.h"
#include "combat/HitBox.h"
#include "combat/IDamageAble.h"
#include "combat/PlayerCombatMechanics.h"

#include "player/CharacterAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace game::test
{
/// Health stand-in that records what reaches it.
class DamageRecorder : public platform::Component, public IDamageAble
{
public:
    bool dead = false;
    std::vector<HitData> hits;
    bool IsDead() const override { return dead; }
    void Damage(const HitData& Data) override { hits.push_back(Data); }
};

/// Every parameter combat reads and writes, a looping idle, the attack, reaction and guard-hit
/// states (one second each, so normalised time is seconds) and a death state tagged "Dead".
inline std::shared_ptr<platform::AnimatorController> CombatController()
{
    using namespace platform;
    namespace Param = CharacterAnimation::Param;
    namespace State = CharacterAnimation::State;
    auto c = std::make_shared<AnimatorController>("TestFighter");
    for (auto b : {Param::AttackMode, Param::IsAttacking, Param::Guard, Param::DamageReceiving, Param::FreezeRotation,
                   Param::Death})
        c->AddBool(std::string(b));
    c->AddInt(std::string(Param::DeathStateID));
    auto& layer = c->AddLayer("Base");
    layer.AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.0f, true));
    for (auto s : {State::Attack1, State::Attack1A, State::Damage, State::GuardHit, std::string_view("Attack2"),
                   std::string_view("Finisher")})
    {
        auto& state = layer.AddState(std::string(s), std::make_shared<AnimationClip>(std::string(s), 1.0f, false));
        state.AddTransition("Idle").ExitTime(1).FixedDuration(0);
    }
    layer.AddState("Dying", std::make_shared<AnimationClip>("Dying", 1.0f, false)).tag = CharacterAnimation::DeadTag;
    layer.AddAnyStateTransition("Dying").When(std::string(Param::Death)).FixedDuration(0);
    return c;
}

enum class Side
{
    Player,
    Enemy,
    /// No combat component at all: a breakable prop.
    None
};

struct Fighter
{
    platform::Ref<platform::GameObject> root;
    platform::Ref<HitBox> hitBox;
    platform::Ref<platform::BoxCollider> hurtBox;
    platform::Ref<CombatMechanics> combat;
    platform::Ref<DamageRecorder> health;
};

/// A fighter standing at `at`, facing +Z; its hit box sits 1 m ahead at chest height. With
/// `Health` the fighter gets that health component (DamageRecorder: a recorder; void: none) and,
/// unless it is the recorder, an animator on CombatController(), a body and a capsule.
template <class Health = DamageRecorder>
inline Fighter MakeFighter(const std::string& name, platform::Vector3 at, Side side)
{
    using namespace platform;
    Fighter f;
    GameObject& root = GameObject::Create(name);
    root.transform().SetPosition(at);
    f.root = root;
    if constexpr (!std::is_same_v<Health, DamageRecorder>)
    {
        auto& animator = root.AddComponent<Animator>(CombatController());
        animator.SetUpdateMode(AnimatorUpdateMode::AnimatePhysics);
        auto& body = root.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetConstraints(RigidbodyConstraints::FreezeRotation);
        auto& capsule = root.AddComponent<CapsuleCollider>();
        capsule.SetCenter({0, 0.9f, 0});
        capsule.SetHeight(1.8f);
        capsule.SetRadius(0.3f);
    }
    if (side == Side::Player) f.combat = root.AddComponent<PlayerCombatMechanics>();
    if (side == Side::Enemy) f.combat = root.AddComponent<EnemyCombatMechanics>();
    if constexpr (std::is_same_v<Health, DamageRecorder>)
        f.health = root.AddComponent<DamageRecorder>();
    else if constexpr (!std::is_void_v<Health>)
        root.AddComponent<Health>();

    GameObject& hurt = GameObject::Create("HurtBox", root.transform());
    hurt.transform().SetLocalPosition({0, 0.9f, 0});
    auto& box = hurt.AddComponent<BoxCollider>();
    box.SetSize({0.6f, 1.8f, 0.6f});
    box.SetIsTrigger(true);
    f.hurtBox = box;

    GameObject& hit = GameObject::Create("HitBox", root.transform());
    hit.transform().SetLocalPosition({0, 1.2f, 1.0f});
    auto& h = hit.AddComponent<HitBox>();
    h.HurtBox = box;
    h.BoxSize = {0.3f, 0.3f, 0.4f};
    f.hitBox = h;
    if (f.combat) f.combat->m_HitBox = h;
    return f;
}
} // namespace game::test
