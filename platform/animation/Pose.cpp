/*
 * Mixes poses in two ways: a weighted sum, which runs ClearForSum, Accumulate per pose and then
 * Normalize, and a direct blend of one pose toward another on chosen bones.
 */
#include "platform/animation/Pose.h"

namespace platform
{
void Pose::Accumulate(const Pose& other, float weight)
{
    for (int i = 0; i < kHumanBoneCount; ++i)
    {
        const Quaternion& q = other.rotations[i];
        // A quaternion and its negation are the same rotation; sum on one side of the sphere.
        const float sign = glm::dot(rotations[i], q) < 0 ? -1.0f : 1.0f;
        rotations[i] += q * (weight * sign);
    }
    hipsOffset += other.hipsOffset * weight;
    mask |= other.mask;
}

void Pose::Normalize()
{
    for (auto& q : rotations)
    {
        const float len = glm::length(q);
        // A sum near zero has no direction to normalise, so the bone falls back to its rest
        // rotation.
        q = len > 1e-6f ? q / len : math::Identity();
    }
}

void Pose::BlendToward(const Pose& to, float t, uint32_t bones)
{
    if (t <= 0) return;
    for (int i = 0; i < kHumanBoneCount; ++i)
    {
        if (!(bones & (1u << i))) continue;
        rotations[i] = t >= 1 ? to.rotations[i] : math::Slerp(rotations[i], to.rotations[i], t);
    }
    // The hips' offset belongs to the hips bone, so a mask without that bit leaves it alone.
    if (bones & BoneBit(HumanBodyBones::Hips)) hipsOffset = math::Lerp(hipsOffset, to.hipsOffset, t);
    mask |= to.mask & bones;
}
} // namespace platform
