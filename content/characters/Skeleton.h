#pragma once
// The humanoid skeleton every procedural character stands on: one object per bone, named after
// the bone so the standard avatar finds it.
#include "platform/animation/HumanBodyBones.h"

#include <array>

namespace platform
{
class Transform;
}

namespace content::characters
{
/// Scales of a body against the 1.8 m standard figure.
struct BodyProportions
{
    /// Lengths of every segment.
    float height = 1;
    /// Shoulder and hip width.
    float width = 1;
    /// Arm length on top of `height`.
    float armLength = 1;
    /// Forward bend of the spine at rest. [Units: degrees]
    float posture = 0;
};

using Bones = std::array<platform::Transform*, platform::kHumanBoneCount>;

/// Bones under `root` at rest: standing on root's origin, facing +Z, arms hanging down.
Bones BuildSkeleton(platform::Transform& root, const BodyProportions& body);

/// Hips height of a figure at rest. [Units: m]
float HipsHeight(const BodyProportions& body);
} // namespace content::characters
