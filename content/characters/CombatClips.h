#pragma once
// Hand-keyed fighting clips on the shared humanoid skeleton: the hero's combo, finisher and air
// attack, guard, hit reactions and deaths, and the training dummy's telegraphed swing. Each
// strike carries its timing, so the controllers' hit windows follow the swing that is seen.
#include "platform/animation/AnimationClip.h"

#include <memory>
#include <vector>

namespace content::characters
{
/// When the fist travels through its target, inside a clip. [Units: s]
struct StrikeTiming
{
    float from = 0;
    float to = 0;
};

struct Strike
{
    std::shared_ptr<platform::AnimationClip> clip;
    /// Every hit of the clip, in time order (one for a single blow).
    std::vector<StrikeTiming> hits;
};

struct CombatClips
{
    /// Jab, hook and hammer fist of the ground combo; the flurry that finishes it; the dive
    /// punch in flight.
    Strike jab, hook, hammer, flurry, airPunch;
    /// The dummy's slow, readable straight.
    Strike dummySwing;
    std::shared_ptr<platform::AnimationClip> guard, guardHit, damage, knockBack, knockBack1;
    /// Falling on the back; folding forward onto the face. Both end lying still.
    std::shared_ptr<platform::AnimationClip> deathBack, deathForward;
    /// In the order above.
    std::vector<std::shared_ptr<platform::AnimationClip>> All() const;
};

/// Built once.
const CombatClips& CombatMovementClips();
} // namespace content::characters
