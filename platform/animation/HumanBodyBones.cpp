/*
 * Answers questions about the humanoid skeleton (name, parent, mirrored bone) from two constant
 * tables indexed by bone number, and fills avatars from the same names. Mirroring goes through the
 * name table in both directions, so its spelling matters to more than display.
 */
#include "platform/animation/HumanBodyBones.h"

namespace platform
{
namespace
{
// Entries must follow the order of HumanBodyBones: index 7 is LeftUpperArm in both. A swapped pair
// would still compile.
constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "Hips",          "Spine",         "Chest",        "UpperChest",    "Neck",          "Head",
    "LeftShoulder",  "LeftUpperArm",  "LeftLowerArm", "LeftHand",      "RightShoulder", "RightUpperArm",
    "RightLowerArm", "RightHand",     "LeftUpperLeg", "LeftLowerLeg",  "LeftFoot",      "LeftToes",
    "RightUpperLeg", "RightLowerLeg", "RightFoot",    "RightToes",
};

using B = HumanBodyBones;
// Indexed like kNames. Each parent has a lower index than its child, so one forward pass over the
// bones meets parents first.
constexpr std::array<HumanBodyBones, kHumanBoneCount> kParents = {
    B::LastBone,      B::Hips,          B::Spine,        B::Chest,        B::UpperChest,   B::Neck,
    B::UpperChest,    B::LeftShoulder,  B::LeftUpperArm, B::LeftLowerArm, B::UpperChest,   B::RightShoulder,
    B::RightUpperArm, B::RightLowerArm, B::Hips,         B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot,
    B::Hips,          B::RightUpperLeg, B::RightLowerLeg, B::RightFoot,
};
} // namespace

std::string_view HumanBoneName(HumanBodyBones bone)
{
    const int i = BoneIndex(bone);
    return i >= 0 && i < kHumanBoneCount ? kNames[i] : std::string_view{};
}

std::optional<HumanBodyBones> HumanBoneFromName(std::string_view name)
{
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (kNames[i] == name) return static_cast<HumanBodyBones>(i);
    return std::nullopt;
}

HumanBodyBones HumanBoneParent(HumanBodyBones bone)
{
    const int i = BoneIndex(bone);
    return i >= 0 && i < kHumanBoneCount ? kParents[i] : HumanBodyBones::LastBone;
}

HumanBodyBones HumanBoneMirror(HumanBodyBones bone)
{
    // LastBone yields an empty name, matches neither prefix and is returned unchanged.
    const std::string_view name = HumanBoneName(bone);
    std::string other;
    if (name.starts_with("Left"))
        other = "Right" + std::string(name.substr(4));
    else if (name.starts_with("Right"))
        other = "Left" + std::string(name.substr(5));
    else
        return bone;
    // Dereferencing relies on every "Left" name having a "Right" twin in kNames, and the reverse:
    // "LeftFoot" becomes "RightFoot".
    return *HumanBoneFromName(other);
}

std::shared_ptr<const Avatar> Avatar::Humanoid()
{
    // Built on the first call and shared by later ones.
    static const std::shared_ptr<const Avatar> avatar = [] {
        auto a = std::make_shared<Avatar>();
        for (int i = 0; i < kHumanBoneCount; ++i) a->m_names[i] = std::string(kNames[i]);
        return a;
    }();
    return avatar;
}

void Avatar::SetBoneName(HumanBodyBones bone, std::string objectName)
{
    // LastBone's index equals the array size, so writing there would run past the end.
    if (bone == HumanBodyBones::LastBone) return;
    m_names[BoneIndex(bone)] = std::move(objectName);
}
} // namespace platform
