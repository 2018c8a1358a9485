/*
 * Creates one object per humanoid bone under a root, placed by rest offsets that scale with the
 * body's proportions. BuildSkeleton walks the bones in index order, asks RestOffset for each place
 * and records the transform; the posture bend comes last.
 */
#include "content/characters/Skeleton.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace content::characters
{
using namespace platform;
using B = HumanBodyBones;

namespace
{
// Standard figure, metres: offset of each bone from its parent. Left is -X.
constexpr float kHips = 0.98f;
constexpr float kThigh = 0.44f, kShin = 0.42f;
constexpr float kUpperArm = 0.28f, kForearm = 0.25f;

Vector3 RestOffset(B bone, const BodyProportions& p)
{
    const float h = p.height, w = p.width, a = p.height * p.armLength;
    // Only shoulders, upper arms and upper legs use the side; the arm and leg bones below them
    // keep x at 0 and hang straight down.
    const float side = HumanBoneName(bone).starts_with("Left") ? -1.0f : 1.0f;
    switch (bone)
    {
    // Hips height and leg offsets belong together: 0.98 - 0.04 - 0.44 - 0.42 leaves the foot joint
    // 0.08 m above the ground, with the toes 0.06 lower.
    case B::Hips: return {0, HipsHeight(p), 0};
    case B::Spine: return {0, 0.10f * h, 0};
    case B::Chest: return {0, 0.14f * h, 0};
    case B::UpperChest: return {0, 0.14f * h, 0};
    case B::Neck: return {0, 0.16f * h, 0};
    case B::Head: return {0, 0.08f * h, 0};
    case B::LeftShoulder:
    case B::RightShoulder: return {side * 0.06f * w, 0.10f * h, 0};
    case B::LeftUpperArm:
    case B::RightUpperArm: return {side * 0.13f * w, 0, 0};
    case B::LeftLowerArm:
    case B::RightLowerArm: return {0, -kUpperArm * a, 0};
    case B::LeftHand:
    case B::RightHand: return {0, -kForearm * a, 0};
    case B::LeftUpperLeg:
    case B::RightUpperLeg: return {side * 0.10f * w, -0.04f * h, 0};
    case B::LeftLowerLeg:
    case B::RightLowerLeg: return {0, -kThigh * h, 0};
    case B::LeftFoot:
    case B::RightFoot: return {0, -kShin * h, 0};
    case B::LeftToes:
    case B::RightToes: return {0, -0.06f * h, 0.13f * h};
    case B::LastBone: break;
    }
    return Vector3(0);
}
} // namespace

float HipsHeight(const BodyProportions& body) { return kHips * body.height; }

Bones BuildSkeleton(Transform& root, const BodyProportions& body)
{
    Bones bones{};
    // Listed parents first, so each parent exists when its children are made.
    for (int i = 0; i < kHumanBoneCount; ++i)
    {
        const auto bone = static_cast<B>(i);
        const B parent = HumanBoneParent(bone);
        // LastBone means no parent, so such a bone hangs from root. A bone listed before its
        // parent would dereference a null pointer here.
        Transform& parentTransform = parent == B::LastBone ? root : *bones[BoneIndex(parent)];
        Transform& t = GameObject::Create(std::string(HumanBoneName(bone)), parentTransform).transform();
        t.SetLocalPosition(RestOffset(bone, body));
        bones[i] = &t;
    }
    // Turns the spine alone, so what hangs from it leans along while the hips stay upright.
    if (body.posture != 0) bones[BoneIndex(B::Spine)]->SetLocalEulerAngles({body.posture, 0, 0});
    return bones;
}
} // namespace content::characters
