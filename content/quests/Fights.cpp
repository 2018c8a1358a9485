#include "content/quests/Fights.h"

#include "ai/WaypointPatrolTimer.h"
#include "content/quests/ClearSpots.h"
#include "content/thugs/ThugTemplates.h"
#include "core/RuntimeTransformSet.h"
#include "core/TransformRuntimeSet.h"
#include "quests/BeatThugs.h"

#include "platform/hud/HUDNavigationElement.h"
#include "platform/runtime/GameObject.h"

#include <cmath>

namespace content
{
using namespace platform;

namespace
{
// --- Tunables ---
/// The gang stands this far from the middle of its place; its patrol loop runs this far out. [Units: m]
constexpr float kSpawnRing = 5;
constexpr float kPatrolRing = 9;
constexpr int kPatrolPoints = 4;
/// A thug stops this long at each corner of the loop. [Units: s]
constexpr float kPatrolWait = 2;
constexpr Vector3 kMarkerOffset{0, 3.2f, 0};

/// A marker that joins `set` while it is enabled (its quest running).
GameObject& Point(Transform& parent, const char* name, const Vector3& at, float yaw,
                  const std::shared_ptr<game::TransformRuntimeSet>& set)
{
    GameObject& point = GameObject::Create(name, parent);
    point.transform().SetPosition(at);
    point.transform().SetRotation(math::Euler(0, yaw, 0));
    point.AddComponent<game::RuntimeTransformSet>().transforms = set;
    return point;
}
} // namespace

game::BeatThugs& BuildThugsTask(Transform& questRoot, const char* object, const std::string& description,
                                const CityLayout& layout, const Transform& site, int count)
{
    GameObject& taskObject = GameObject::Create(object, questRoot);
    const Vector3 center = site.Position();
    taskObject.transform().SetPosition(center);
    game::BeatThugs& task = taskObject.AddComponent<game::BeatThugs>();
    task.taskDescription = description;
    task.thugsList = thugs::ThugList();
    task.spawnPoints = std::make_shared<game::TransformRuntimeSet>();
    task.waypoints = std::make_shared<game::TransformRuntimeSet>();

    GameObject& marker = GameObject::Create("Marker", taskObject.transform());
    marker.AddComponent<HUDNavigationElement>().worldOffset = kMarkerOffset;

    // Each thug faces out from the middle, so the hero walking up is seen by some and not others.
    const Vector3 outward = center + Vector3(0, 0, 1);
    for (const Vector3& at : ClearSpots(layout, center, outward, count, kSpawnRing))
    {
        const Vector3 out = at - center;
        const float yaw = glm::length(out) > 1e-3f ? std::atan2(out.x, out.z) * 57.29578f : 0.0f;
        Point(taskObject.transform(), "SpawnPoint", at, yaw, task.spawnPoints);
    }
    for (const Vector3& at : ClearSpots(layout, center, outward, kPatrolPoints, kPatrolRing))
        Point(taskObject.transform(), "Waypoint", at, 0, task.waypoints)
            .AddComponent<game::WaypointPatrolTimer>()
            .waitTimer = kPatrolWait;

    // A shot introducing the fight holds the gang until it ends (the task releases them then).
    const Ref<game::BeatThugs> self(task);
    task.onTaskStart.AddListener(&task, [self] {
        if (self && self->focus) self->AllAIStop(true);
    });
    return task;
}
} // namespace content
