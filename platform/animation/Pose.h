#pragma once
// A humanoid pose: one rotation per bone relative to the bone's rest pose, plus the hips'
// offset from their rest position.
#include "platform/animation/HumanBodyBones.h"
#include "platform/runtime/Math.h"

#include <array>

namespace platform
{
struct Pose
{
    std::array<Quaternion, kHumanBoneCount> rotations;
    /// [Units: m] In the hips' parent space.
    Vector3 hipsOffset{0};
    /// Bones (BoneBit) that the motion behind this pose animates.
    uint32_t mask = 0;

    Pose() { SetRest(); }
    void SetRest()
    {
        rotations.fill(math::Identity());
        hipsOffset = Vector3(0);
        mask = 0;
    }
    /// Zeroes everything, to start a weighted sum.
    void ClearForSum()
    {
        rotations.fill(Quaternion(0, 0, 0, 0));
        hipsOffset = Vector3(0);
        mask = 0;
    }
    /// Adds `weight` of `other` to this running sum (rotations kept on one hemisphere).
    void Accumulate(const Pose& other, float weight);
    /// Normalises the rotations of a running sum.
    void Normalize();
    /// Moves this pose toward `to` by `t` in [0, 1], on the bones in `bones` only.
    void BlendToward(const Pose& to, float t, uint32_t bones = kAllBonesMask);
};
} // namespace platform
