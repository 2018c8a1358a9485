#pragma once
// A thug's health: a hit throws its AI into battle and pops the hit's damage over it; death
// resets the AI's combat; its world-space health bar keeps facing the camera.
#include "combat/CharacterHealth.h"

#include <memory>

namespace platform
{
class Camera;
class Canvas;
class Collider;
} // namespace platform

namespace game
{
class AIController;
class AIState;

class EnemyHealth : public CharacterHealth
{
public:
    // --- Editor values ---
    /// The state the AI enters on every hit.
    std::shared_ptr<AIState> m_BattleWanderingState;

    // --- Found on the first frame ---
    platform::Ref<AIController> m_AIController;
    /// The first canvas below the thug (its health bar); may be absent.
    platform::Ref<platform::Canvas> m_Canvas;
    /// The camera on the camera rig's brain object.
    platform::Ref<platform::Camera> m_Camera;
    platform::Ref<platform::Collider> m_Collider;

    void Damage(const HitData& Data) override;
    void Dead(const HitData& data) override;

    void Start() override;
    void LateUpdate() override;
};
} // namespace game
