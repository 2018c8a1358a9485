#pragma once
// Flight as a toggle ability: switches the hero's flight mode, turns "FlyUp" and "FlyDown" into
// smoothed vertical input, rams enemies with the hit box while boosting, puts the hero back in
// the air over water, and announces flight mode so the HUD swaps its controls. A super-hero
// landing ends it.
#include "combat/HitData.h"
#include "player/AbilityToggle.h"

#include "core/EventManager.h"
#include "platform/runtime/Subscription.h"

#include <vector>

namespace platform
{
class AudioSource;
class Transform;
} // namespace platform

namespace game
{
class HitBox;
class PlayerCombatMechanics;

class FlyAbility : public AbilityToggle
{
public:
    // --- Editor values ---
    /// What a boosting hero delivers.
    HitData boostHitData;
    /// The hero's hit box.
    platform::Ref<HitBox> hitBox;
    /// Its object is active while skimming water at boost.
    platform::Ref<platform::AudioSource> groundWaterAudio;
    /// Shown in plain flight.
    std::vector<platform::Ref<platform::Transform>> flyEffects;
    /// Shown while boosting.
    std::vector<platform::Ref<platform::Transform>> flyBoostEffects;

    // --- Run-time state ---
    platform::Ref<PlayerCombatMechanics> _combatMechanics;
    /// Smoothed vertical input. [Limit: -1..1]
    float _flyUp = 0;

    void Init() override;
    void CheckInput() override;
    void Activate() override;
    void Deactivate() override;


private:
    platform::Subscription m_landing{this, EventManager::OnSuperHeroLanding, &FlyAbility::Deactivate};
    void StopBody();
};
} // namespace game
