#pragma once
// The hit record an attack delivers: damage, reaction, recovery, hit pause and camera shake.
#include "platform/animation/Animator.h"
#include "platform/runtime/Object.h"

#include <string>
#include <vector>

namespace game
{
/// Plain data copied where it is handed over: each attack state (one copy per animator) keeps
/// its own record, and the hit box delivers the copy it was given for every hit.
struct HitData
{
    /// Given to the victim's "DeathStateID" parameter.
    int DeathStateID = 0;
    /// Health removed by the hit.
    float Damage = 0;
    /// Strength of the camera shake when the hit lands.
    float CameraShakeImpact = 1;
    /// The attacker's animator: the victim faces it and it is slowed during the hit pause.
    platform::Ref<platform::Animator> Enemy;
    /// Hit-reaction states; the victim plays one picked at random.
    std::vector<std::string> DamageAnimation{"Damage"};
    /// How long the victim ignores further hits; computed by the attack states. [Units: s]
    float RecoverTime = 0;
    /// Duration of the hit pause. [Units: s]
    float HitPause = 0.1f;
    /// Animation speed of attacker and victim during the hit pause.
    float HitPauseSpeed = 0;
    /// Use `RecoveTimeOverride` instead of the computed recover time.
    bool overrideRecoverTime = false;
    /// [Units: s]
    float RecoveTimeOverride = 0;
};
} // namespace game
