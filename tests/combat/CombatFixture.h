#pragma once
// Fighters for combat tests: a root object with a combat component of either side, a hit box on
// its own child in front of the chest and a hurt box collider on another child.
#include "tests/support/World.h"

#include "combat/EnemyCombatMechanics.h"
#include "combat/HitBox.h"
#include "combat/IDamageAble.h"
#include "combat/PlayerCombatMechanics.h"

#include "platform/physics/BoxCollider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

#include <string>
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

/// A fighter standing at `at`, facing +Z; its hit box sits 1 m ahead at chest height.
inline Fighter MakeFighter(const std::string& name, platform::Vector3 at, Side side, bool withHealth = true)
{
    using namespace platform;
    Fighter f;
    GameObject& root = GameObject::Create(name);
    root.transform().SetPosition(at);
    f.root = root;
    if (side == Side::Player) f.combat = root.AddComponent<PlayerCombatMechanics>();
    if (side == Side::Enemy) f.combat = root.AddComponent<EnemyCombatMechanics>();
    if (withHealth) f.health = root.AddComponent<DamageRecorder>();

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
