#pragma once
// Hand-keyed clips of the street thugs on the shared humanoid skeleton: the fighting stance and
// its shuffles, the moments of seeing the hero (in front, from behind) and of losing him, the
// glance about of a patrol that heard something, and each fighting style's strikes.
#include "content/characters/CombatClips.h"

#include "platform/animation/BlendTree.h"

#include <memory>

namespace content::characters
{
struct ThugClips
{
    /// Fists up, bouncing on the balls of the feet ("ReadyForAttack"), looping.
    std::shared_ptr<platform::AnimationClip> stance;
    /// Shuffles in the stance: forward, back and to the right (left is its mirror), looping.
    std::shared_ptr<platform::AnimationClip> stanceForward, stanceBack, stanceRight, stanceLeft;
    /// A start and a point at the hero ahead.
    std::shared_ptr<platform::AnimationClip> detect;
    /// A start and a look back over the right shoulder at the hero behind.
    std::shared_ptr<platform::AnimationClip> detectFromBack;
    /// Looks left and right, then throws the arms down: the hero got away.
    std::shared_ptr<platform::AnimationClip> targetLost;
    /// Stops and glances about, looping: something moved behind him.
    std::shared_ptr<platform::AnimationClip> lookAround;

    /// The brawler's wide haymaker and rising uppercut.
    Strike haymaker, uppercut;
    /// The boxer's double jab, straight cross and body hook.
    Strike doubleJab, cross, bodyHook;
    /// The kicker's front kick and spinning back fist.
    Strike frontKick, backFist;

    /// In the order above.
    std::vector<std::shared_ptr<platform::AnimationClip>> All() const;
};

/// Built once.
const ThugClips& StreetThugClips();

/// Locomotion in the fighting stance on "Turn" (x) and "Forward" (y): the stance at the centre,
/// shuffles at 0.5 (and quicker ones at 1 to the sides and back), the shared run at forward 1.
std::shared_ptr<platform::BlendTree> StanceLocomotionTree();
} // namespace content::characters
