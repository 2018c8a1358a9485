#pragma once
// The humanoid bones that clips animate and that game code looks up, and the avatar that maps
// them onto a character's bone objects.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform
{
/// Humanoid bones, listed parents before children.
enum class HumanBodyBones : uint8_t
{
    Hips,
    Spine,
    Chest,
    UpperChest,
    Neck,
    Head,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    LeftToes,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    RightToes,
    LastBone
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::LastBone);

constexpr int BoneIndex(HumanBodyBones b) { return static_cast<int>(b); }
constexpr uint32_t BoneBit(HumanBodyBones b) { return 1u << BoneIndex(b); }
inline constexpr uint32_t kAllBonesMask = (1u << kHumanBoneCount) - 1;

/// The bone's own name ("Hips", "LeftUpperArm", ...).
std::string_view HumanBoneName(HumanBodyBones bone);
std::optional<HumanBodyBones> HumanBoneFromName(std::string_view name);
/// The bone's parent in the humanoid hierarchy; LastBone for the hips.
HumanBodyBones HumanBoneParent(HumanBodyBones bone);
/// The same bone on the other side of the body; middle bones map to themselves.
HumanBodyBones HumanBoneMirror(HumanBodyBones bone);

/// Shared asset: which bone object (by name, anywhere under the animator's object) plays each
/// humanoid bone. An empty name leaves the bone unmapped.
class Avatar
{
public:
    /// Every bone mapped to an object carrying the bone's own name.
    static std::shared_ptr<const Avatar> Humanoid();

    void SetBoneName(HumanBodyBones bone, std::string objectName);
    const std::string& BoneName(HumanBodyBones bone) const { return m_names[BoneIndex(bone)]; }

private:
    std::array<std::string, kHumanBoneCount> m_names;
};
} // namespace platform
