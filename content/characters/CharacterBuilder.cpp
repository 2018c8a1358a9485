/*
 * Assembles a character from simple shapes hung on the bones of a newly built skeleton.
 * BuildCharacter makes the root and the bones first, because the functions for torso, head, limbs
 * and cape look bones up by index and attach shapes to them through Part. Meshes and materials
 * come from one cache, keyed by shape and size or by colour, and are shared between characters.
 * The cape's chain goes on the root beside the animator, which it looks up in its own Start.
 */
#include "content/characters/CharacterBuilder.h"

#include "content/characters/CapeChain.h"
#include "platform/animation/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Transform.h"

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace content::characters
{
using namespace platform;
using B = HumanBodyBones;

namespace
{
// Characters share meshes and materials, so the renderer draws equal parts together.
class PartCache
{
public:
    // Created on first use and kept until the program ends, so the unload hook is added once and
    // its captured `this` stays valid while the program runs.
    static PartCache& Get()
    {
        static PartCache cache;
        return cache;
    }

    // The letter keeps shapes with equal numbers apart in the map, and dimensions a shape lacks
    // are zero.
    std::shared_ptr<Mesh> Box(Vector3 size) { return Shape('b', size, [&] { return Mesh::Box(size); }); }
    std::shared_ptr<Mesh> Sphere(float r)
    {
        return Shape('s', {r, 0, 0}, [&] { return Mesh::Sphere(r, kSegments); });
    }
    std::shared_ptr<Mesh> Capsule(float r, float h)
    {
        // A capsule cannot be shorter than its two round ends: radius 0.05 with height 0.08
        // becomes 0.1 high.
        return Shape('c', {r, h, 0}, [&] { return Mesh::Capsule(r, std::max(h, 2 * r), kSegments); });
    }
    std::shared_ptr<Mesh> Cylinder(float r, float h)
    {
        return Shape('y', {r, h, 0}, [&] { return Mesh::Cylinder(r, h, kSegments); });
    }
    std::shared_ptr<Material> Paint(const Color& c)
    {
        // Parts of one colour hold the same material, so changing it through one of them recolours
        // them all.
        auto& slot = m_materials[{c.r, c.g, c.b}];
        if (!slot) slot = Material::Create(c);
        return slot;
    }

private:
    // Few segments: the characters are meant to look low-poly.
    static constexpr int kSegments = 10;
    using MeshKey = std::tuple<char, float, float, float>;

    PartCache()
    {
        // A use count of 1 means that only the cache still holds the entry, so parts in use keep
        // theirs. The hook returns how many were dropped: 40 entries before and 28 after give 12.
        Resources::AddUnloadHook([this] {
            const size_t before = m_meshes.size() + m_materials.size();
            std::erase_if(m_meshes, [](const auto& e) { return e.second.use_count() == 1; });
            std::erase_if(m_materials, [](const auto& e) { return e.second.use_count() == 1; });
            return before - m_meshes.size() - m_materials.size();
        });
    }
    // `make` runs only on a miss and before this returns, which is why the callers' lambdas can
    // capture their arguments by reference. Sizes must compare exactly equal to share a mesh.
    std::shared_ptr<Mesh> Shape(char kind, Vector3 dims, const std::function<std::shared_ptr<Mesh>()>& make)
    {
        auto& slot = m_meshes[{kind, dims.x, dims.y, dims.z}];
        if (!slot) slot = make();
        return slot;
    }

    std::map<MeshKey, std::shared_ptr<Mesh>> m_meshes;
    std::map<std::tuple<float, float, float>, std::shared_ptr<Material>> m_materials;
};

// Each shape gets its own child object, so its offset and turn leave the bone's own transform to
// the animation. `offset` and `euler` are in the bone's space.
Transform& Part(Transform& bone, const std::string& name, std::shared_ptr<Mesh> mesh, const Color& color,
                const Vector3& offset, const Vector3& euler = Vector3(0))
{
    GameObject& g = GameObject::Create(name, bone);
    g.transform().SetLocalPosition(offset);
    g.transform().SetLocalEulerAngles(euler);
    g.AddComponent<MeshRenderer>(std::move(mesh), PartCache::Get().Paint(color));
    return g.transform();
}

void Torso(const Bones& bones, const CharacterLook& l)
{
    PartCache& m = PartCache::Get();
    // Heights scale with h, widths with w and depths with b, so a look can change one without the
    // others.
    const float h = l.body.height, w = l.body.width, b = l.bulk;
    Transform& hips = *bones[BoneIndex(B::Hips)];
    Part(hips, "Pelvis", m.Box({0.30f * w, 0.18f * h, 0.20f * b}), l.bottom, {0, -0.02f * h, 0});
    // Slightly wider and deeper than the pelvis, so it shows around it instead of being hidden
    // inside.
    if (l.belt) Part(hips, "Belt", m.Box({0.31f * w, 0.05f * h, 0.21f * b}), l.accent, {0, 0.06f * h, 0});
    if (l.skirt) Part(hips, "Skirt", m.Cylinder(0.19f * w, 0.34f * h), l.bottom, {0, -0.14f * h, 0});

    Transform& spine = *bones[BoneIndex(B::Spine)];
    Part(spine, "Waist", m.Box({0.27f * w, 0.18f * h, 0.18f * b}), l.top, {0, 0.07f * h, 0});
    // With belly 1 and bulk 1 the radius is 0.16 and the centre 0.08 forward, so it reaches 0.24
    // in front of the spine, past the waist's 0.09.
    if (l.belly > 0)
        Part(spine, "Belly", m.Sphere((0.11f + 0.05f * l.belly) * b), l.top, {0, 0.06f * h, (0.03f + 0.05f * l.belly) * b});
    Part(*bones[BoneIndex(B::Chest)], "Ribs", m.Box({0.32f * w, 0.16f * h, 0.19f * b}), l.top, {0, 0.07f * h, 0});

    Transform& upper = *bones[BoneIndex(B::UpperChest)];
    Part(upper, "Shoulders", m.Box({0.38f * w, 0.19f * h, 0.21f * b}), l.top, {0, 0.08f * h, 0});
    // Half the shoulder box's depth plus 8 mm: a plate 2 cm thick centred there stands out 18 mm
    // and sinks in 2 mm, so its back face never shows.
    const float front = 0.105f * b + 0.008f;
    if (l.emblem) Part(upper, "Emblem", m.Box({0.13f * w, 0.1f * h, 0.02f}), l.accent, {0, 0.09f * h, front}, {0, 0, 45});
    if (l.tie) Part(upper, "Tie", m.Box({0.045f, 0.3f * h, 0.02f}), l.accent, {0, 0.02f * h, front});

    Transform& neck = *bones[BoneIndex(B::Neck)];
    Part(neck, "NeckPart", m.Capsule(0.05f * b, 0.14f * h), l.skin, {0, 0.05f * h, 0});
}

void Head(const Bones& bones, const CharacterLook& l)
{
    PartCache& m = PartCache::Get();
    // The radius follows the head size but the centre follows the height, so a bigger head grows
    // around the same point. The face parts scale their offsets by head size too, which keeps them
    // on the skull's surface.
    const float h = l.body.height, r = 0.115f * l.headSize;
    Transform& head = *bones[BoneIndex(B::Head)];
    const Vector3 centre{0, 0.11f * h, 0.01f};
    Part(head, "Skull", m.Sphere(r), l.skin, centre);
    const Color eyes{0.08f, 0.07f, 0.07f};
    // At head size 1 an eye's centre lies about 0.103 from the skull's centre; with its own radius
    // of 0.017 it stands about 5 mm out of the 0.115 skull.
    for (float side : {-1.0f, 1.0f})
        Part(head, side < 0 ? "LeftEye" : "RightEye", m.Sphere(0.017f * l.headSize), eyes,
             centre + Vector3(side * 0.042f, 0.0f, 0.094f) * l.headSize);
    Part(head, "Nose", m.Box(Vector3(0.025f, 0.04f, 0.04f) * l.headSize), l.skin,
         centre + Vector3(0, -0.03f, 0.105f) * l.headSize);
    switch (l.hairStyle)
    {
    case HairStyle::None: break;
    case HairStyle::Short:
        // A little larger than the skull but shifted up and back, so it covers the crown and
        // leaves the face clear.
        Part(head, "Hair", m.Sphere(r * 1.03f), l.hair, centre + Vector3(0, 0.03f, -0.03f) * l.headSize);
        break;
    case HairStyle::Long:
        Part(head, "Hair", m.Sphere(r * 1.04f), l.hair, centre + Vector3(0, 0.03f, -0.03f) * l.headSize);
        Part(head, "HairBack", m.Box(Vector3(0.21f, 0.26f, 0.08f) * l.headSize), l.hair,
             centre + Vector3(0, -0.08f, -0.07f) * l.headSize);
        break;
    case HairStyle::Beanie:
        Part(head, "Beanie", m.Cylinder(r * 1.02f, 0.09f * l.headSize), l.accent,
             centre + Vector3(0, 0.06f, -0.01f) * l.headSize);
        Part(head, "BeanieTop", m.Sphere(r * 0.98f), l.accent, centre + Vector3(0, 0.07f, -0.01f) * l.headSize);
        break;
    }
}

void Limbs(const Bones& bones, const CharacterLook& l)
{
    PartCache& m = PartCache::Get();
    // Arms scale with height and arm length, legs with height alone.
    const float h = l.body.height, a = l.body.height * l.body.armLength, b = l.bulk;
    for (const bool left : {true, false})
    {
        const auto bone = [&](B leftBone, B rightBone) -> Transform& {
            return *bones[BoneIndex(left ? leftBone : rightBone)];
        };
        const std::string side = left ? "Left" : "Right";
        Transform& upperArm = bone(B::LeftUpperArm, B::RightUpperArm);
        Part(upperArm, side + "ShoulderBall", m.Sphere(0.068f * b), l.sleeves, Vector3(0));
        // Centred a little less than half its length down, so the capsule begins slightly above
        // the joint and overlaps it; the forearm, thigh and shin do the same.
        Part(upperArm, side + "Biceps", m.Capsule(0.053f * b, 0.31f * a), l.sleeves, {0, -0.14f * a, 0});
        Part(bone(B::LeftLowerArm, B::RightLowerArm), side + "Forearm", m.Capsule(0.046f * b, 0.28f * a), l.forearms,
             {0, -0.125f * a, 0});
        Part(bone(B::LeftHand, B::RightHand), side + "Palm", m.Box({0.05f * b, 0.1f * a, 0.085f * b}),
             l.gloves ? l.accent : l.skin, {0, -0.05f * a, 0});
        Part(bone(B::LeftUpperLeg, B::RightUpperLeg), side + "Thigh", m.Capsule(0.078f * b, 0.5f * h), l.legs,
             {0, -0.21f * h, 0});
        Part(bone(B::LeftLowerLeg, B::RightLowerLeg), side + "Shin", m.Capsule(0.062f * b, 0.46f * h),
             l.boots ? l.shoes : l.legs, {0, -0.2f * h, 0});
        // Shifted forward so that the toe reaches 0.18 h ahead of the ankle and the heel only 0.07
        // h behind it.
        Part(bone(B::LeftFoot, B::RightFoot), side + "Shoe", m.Box({0.1f * b, 0.08f * h, 0.25f * h}), l.shoes,
             {0, -0.04f * h, 0.055f * h});
    }
}

void Cape(GameObject& root, const Bones& bones, const CharacterLook& l)
{
    PartCache& m = PartCache::Get();
    const float h = l.body.height, w = l.body.width;
    Transform& upper = *bones[BoneIndex(B::UpperChest)];
    // Four strips from the shoulders to the backs of the knees, widening a little to the hem.
    constexpr int kSegments = 4;
    const float length = 0.95f * h / kSegments;
    std::vector<Transform*> segments;
    Transform* parent = &upper;
    // Each strip is a child of the one before and the list runs top first, as CapeChain expects:
    // it sets every rotation relative to the strip above.
    for (int i = 0; i < kSegments; ++i)
    {
        Transform& s = GameObject::Create("Cape" + std::to_string(i), *parent).transform();
        // The first strip hangs just behind the shoulder box; the others start one length down, at
        // the lower end of their parent, so the cape bends at the seams.
        s.SetLocalPosition(i == 0 ? Vector3(0, 0.17f * h, -0.115f * l.bulk) : Vector3(0, -length, 0));
        const float width = (0.42f + 0.03f * static_cast<float>(i)) * w;
        // The cloth hangs below its pivot and is 4% longer than the spacing, so neighbouring
        // strips overlap when the cape bends.
        Part(s, "CapeCloth", m.Box({width, length * 1.04f, 0.02f}), l.cape, {0, -length * 0.5f, 0});
        segments.push_back(&s);
        parent = &s;
    }
    root.AddComponent<CapeChain>(std::move(segments));
}
} // namespace

// Without a parent the character becomes a root object of its own. The returned animator belongs
// to the new root, so callers can reach the character through it.
Animator& BuildCharacter(const CharacterLook& look, std::shared_ptr<AnimatorController> controller, Transform* parent)
{
    GameObject& root = parent ? GameObject::Create(look.name, *parent) : GameObject::Create(look.name);
    const Bones bones = BuildSkeleton(root.transform(), look.body);
    Torso(bones, look);
    Head(bones, look);
    Limbs(bones, look);
    Animator& animator = root.AddComponent<Animator>(std::move(controller));
    if (look.hasCape) Cape(root, bones, look);
    return animator;
}
} // namespace content::characters
