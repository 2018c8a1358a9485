#pragma once
// Training dummies to fight until the street thugs arrive: a guarding one that blocks every blow
// (practice against a guard: it cannot be beaten) and a striking one that swings at whoever
// stands in front of it, goes down after a full combo or two and stays where it falls.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <memory>

namespace platform
{
class Transform;
template <class T>
class Template;
} // namespace platform

namespace game
{
class CharacterHealth;
class CombatMechanics;
} // namespace game

namespace content::combat
{
/// Development-only stand-in for the AI controller: runs the dummy's attack step every physics
/// step, requesting an attack when `strike` is set, until the dummy is dead.
class TrainingDummyDriver : public platform::Component
{
public:
    bool strike = false;

    void Start() override;
    void FixedUpdate() override;

private:
    platform::Ref<game::CombatMechanics> m_combat;
    platform::Ref<game::CharacterHealth> m_health;
};

std::shared_ptr<platform::Template<game::CharacterHealth>> GuardingDummyTemplate();
std::shared_ptr<platform::Template<game::CharacterHealth>> StrikingDummyTemplate();

/// Stands the two dummies beside the way from `start` toward `goal`, a few steps out, facing it,
/// under `parent`.
void PlaceTrainingDummies(const platform::Vector3& start, const platform::Vector3& goal, platform::Transform& parent);
} // namespace content::combat
