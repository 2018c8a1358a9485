#pragma once
// Hand-keyed flight clips of the hero: hover, flying, boost, dodges and the super-hero landing.
#include "platform/animation/AnimationClip.h"
#include "platform/animation/BlendTree.h"

#include <memory>
#include <vector>

namespace content::characters
{
/// The text the slam clip's "EventTrigger" event passes when the fists hit the ground.
inline constexpr const char* kSlamImpactEvent = "SlamImpact";

struct FlyClips
{
    std::shared_ptr<platform::AnimationClip> hover, forward, back, bankLeft, bankRight;
    std::shared_ptr<platform::AnimationClip> boostStart, boost, boostStop;
    std::shared_ptr<platform::AnimationClip> dodgeRight, dodgeLeft, dodgeUp, dodgeDown;
    std::shared_ptr<platform::AnimationClip> superHeroLanding, slam;
    std::vector<std::shared_ptr<platform::AnimationClip>> All() const;
};

/// Built once. No root motion: flight writes its own velocity.
const FlyClips& FlightClips();

/// Flight on "Turn" (x) and "Forward" (y): hover at the centre, flying ahead at 0.5 and beyond,
/// leaning back at -0.5, banking at sideways -/+0.5.
std::shared_ptr<platform::BlendTree> FlightTree();
} // namespace content::characters
