#include "content/quests/Rescue.h"

#include "content/audio/Sounds.h"
#include "content/characters/CharacterBuilder.h"
#include "content/characters/CivilianClips.h"
#include "content/city/CityLayout.h"
#include "content/hero/HeroInteraction.h"
#include "content/quests/ClearSpots.h"
#include "content/quests/GoalZone.h"
#include "core/AudioClipsList.h"
#include "quests/Civilian.h"
#include "quests/SaveCivilianTask.h"
#include "quests/TriggerZone.h"

#include "platform/animation/Animator.h"
#include "platform/animation/Rig.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/hud/HUDNavigationElement.h"
#include "platform/physics/BoxCollider.h"
#include "platform/runtime/GameObject.h"

#include <cmath>
#include <vector>

namespace content
{
using namespace platform;

namespace
{
// --- Tunables ---
/// The body's trigger, over a lying figure. [Units: m]
constexpr Vector3 kBodySize{1.3f, 0.9f, 2.1f};
/// Held on the shoulder: the belly on the carry point, head down the hero's back. [Units: m, degrees]
constexpr Vector3 kCarryPosition{0, 0.12f, -0.05f};
constexpr Vector3 kCarryRotation{90, 180, 0};
/// The civilian's marker: red, over the body. [Units: m]
constexpr Vector3 kMarkerOffset{0, 1.3f, 0};
constexpr Color kMarkerColor{0.95f, 0.3f, 0.28f, 1};
/// The safe zone's marker: green, over the ring. [Units: m]
constexpr Vector3 kZoneMarkerOffset{0, 3.2f, 0};
constexpr Color kZoneMarkerColor{0.3f, 0.9f, 0.4f, 1};
/// Cries and thanks carry across a plaza. [Units: m]
constexpr float kVoiceNear = 4;
constexpr float kVoiceFar = 60;
/// Arms and head hang this far at most from their posed direction. [Units: degrees]
constexpr float kHangLimit = 80;
/// Civilians lie this far from the middle of their place, their zones this far from theirs. [Units: m]
constexpr float kLieRing = 6;
constexpr float kZoneRing = 5;

const char* const kLabel = "Pick up";

// Keeps the carry rig's target straight below the body, wherever the body is turned, so arms and
// head hang to the ground.
class HangTarget : public Component
{
public:
    Ref<Transform> body;

    void LateUpdate() override
    {
        if (const Transform* b = body.Get()) transform().SetPosition(b->Position() - Vector3(0, 3, 0));
    }
};

std::shared_ptr<game::AudioClipsList> Clips(const char* family)
{
    auto list = std::make_shared<game::AudioClipsList>();
    list->Data = sounds::Family(family);
    return list;
}

void AddCarryRig(game::Civilian& civilian, Animator& animator)
{
    // The skeleton is bound when the character wakes; the bones are needed before that.
    animator.Rebind();
    GameObject& rigObject = GameObject::Create("CarryRig", civilian.transform());
    Rig& rig = rigObject.AddComponent<Rig>();
    GameObject& target = GameObject::Create("HangTarget", civilian.transform());
    HangTarget& hang = target.AddComponent<HangTarget>();
    hang.body = animator.GetBoneTransform(HumanBodyBones::Hips);
    struct Hang
    {
        HumanBodyBones bone;
        Vector3 axis;
    };
    // Limbs run down their bones' -Y, the neck up its +Y.
    for (const Hang h : {Hang{HumanBodyBones::LeftUpperArm, {0, -1, 0}}, Hang{HumanBodyBones::RightUpperArm, {0, -1, 0}},
                         Hang{HumanBodyBones::LeftLowerArm, {0, -1, 0}}, Hang{HumanBodyBones::RightLowerArm, {0, -1, 0}},
                         Hang{HumanBodyBones::Neck, {0, 1, 0}}})
    {
        auto& aim = GameObject::Create(std::string(HumanBoneName(h.bone)) + "Hang", rigObject.transform())
                        .AddComponent<MultiAimConstraint>();
        aim.SetConstrainedObject(animator.GetBoneTransform(h.bone));
        aim.AddSource(target.transform());
        aim.SetAimAxis(h.axis);
        aim.SetLimit(kHangLimit);
    }
    civilian.carryRig = rig;
}

} // namespace

game::Civilian& BuildCivilian(int variant, Transform& parent, const Vector3& at, float yaw)
{
    characters::CharacterLook look = characters::CivilianLook(variant);
    Animator& animator = characters::BuildCharacter(look, characters::CivilianAnimatorController(), &parent);
    GameObject& body = animator.gameObject();
    body.transform().SetPosition(at);
    body.transform().SetRotation(math::Euler(0, yaw, 0));

    BoxCollider& box = body.AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize(kBodySize);
    box.SetCenter({0, kBodySize.y * 0.5f, 0});
    auto& voice = body.AddComponent<AudioSource>();
    voice.playOnAwake = false;
    voice.spatialBlend = 1;
    voice.minDistance = kVoiceNear;
    voice.maxDistance = kVoiceFar;

    game::Civilian& civilian = body.AddComponent<game::Civilian>();
    civilian.interactionLabel = kLabel;
    civilian.canInteract = true;
    civilian.pickedItemParent = hero::CarryPointVariable();
    civilian.pickedLocalPosition = kCarryPosition;
    civilian.pickedLocalRotation = kCarryRotation;
    civilian.animator = animator;
    civilian._audioSource = voice;
    civilian.helpMeClips = Clips("help_me");
    civilian.savedClips = Clips("thank_you");
    AddCarryRig(civilian, animator);

    GameObject& marker = GameObject::Create("Marker", body.transform());
    auto& element = marker.AddComponent<HUDNavigationElement>();
    element.worldOffset = kMarkerOffset;
    element.iconColor = kMarkerColor;
    civilian.hud = element;
    return civilian;
}

game::SaveCivilianTask& BuildRescueTask(Transform& questRoot, const char* object, const std::string& description,
                                        const CityLayout& layout, const Transform& site, const Transform& safeSite,
                                        int count, int firstLook)
{
    GameObject& taskObject = GameObject::Create(object, questRoot);
    taskObject.transform().SetPosition(site.Position());
    game::SaveCivilianTask& task = taskObject.AddComponent<game::SaveCivilianTask>();
    task.taskDescription = description;

    // The injured lie in the city only while their task runs.
    GameObject& people = GameObject::Create("Civilians", taskObject.transform());
    const std::vector<Vector3> lying = ClearSpots(layout, site.Position(), safeSite.Position(), count, kLieRing);
    const std::vector<Vector3> safe = ClearSpots(layout, safeSite.Position(), site.Position(), count, kZoneRing);
    for (int i = 0; i < count; ++i)
    {
        const auto n = static_cast<size_t>(i);
        game::Civilian& civilian =
            BuildCivilian(firstLook + i, people.transform(), lying[n], 70.0f + 137.0f * static_cast<float>(i));
        GameObject& zoneSpot = GameObject::Create("SafeZone" + std::to_string(i), people.transform());
        zoneSpot.transform().SetPosition(safe[n]);
        // Set down facing back the way the hero came.
        Vector3 back = lying[n] - safe[n];
        back.y = 0;
        if (glm::length(back) > 1e-3f) zoneSpot.transform().SetRotation(math::LookRotation(glm::normalize(back)));
        game::TriggerZone& zone = BuildGoalZone(zoneSpot.transform(), "Zone", kSafeLook);
        auto& marker = GameObject::Create("Marker", zone.transform()).AddComponent<HUDNavigationElement>();
        marker.worldOffset = kZoneMarkerOffset;
        marker.iconColor = kZoneMarkerColor;

        game::CiviliansToSaveData& record = task.civilians.emplace_back();
        record.civilian = civilian;
        record.saveZone = zone;
    }
    people.SetActive(false);
    const Ref<GameObject> peopleRef(people);
    task.onTaskStart.AddListener(&people, [peopleRef] { peopleRef->SetActive(true); });
    return task;
}
} // namespace content
