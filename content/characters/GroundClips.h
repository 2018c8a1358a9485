#pragma once
// Hand-keyed ground movement clips shared by every humanoid character.
#include "platform/animation/AnimationClip.h"
#include "platform/animation/BlendTree.h"

#include <memory>
#include <vector>

namespace content::characters
{
struct GroundClips
{
    std::shared_ptr<platform::AnimationClip> idle, walk, run, walkBack, strafeLeft, strafeRight;
    std::shared_ptr<platform::AnimationClip> jump, fall, land;
    /// In the order above.
    std::vector<std::shared_ptr<platform::AnimationClip>> All() const;
};

/// Built once; the clips carry root motion at the speeds of their moves.
const GroundClips& GroundMovementClips();

/// Ground locomotion on "Turn" (x: sideways part of the move) and "Forward" (y): idle at the
/// centre, walk at forward 0.5, run at 1, walking back at -0.5, strafes at sideways -/+0.5.
std::shared_ptr<platform::BlendTree> GroundLocomotionTree();
} // namespace content::characters
