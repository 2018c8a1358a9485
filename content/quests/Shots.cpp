/*
 * Builds cameras for quest shots and finds places for them to stand. BuildShot puts a switched-off
 * camera from BuildShotCamera under a CameraFocus object, while ShotPosition works out a position
 * that can be passed to either, using the flat direction helpers and raycasts against the Default
 * layer. The functions keep no state between calls.
 */
#include "content/quests/Shots.h"

#include "player/CameraFocus.h"

#include "platform/camera/VirtualCamera.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/GameObject.h"

#include <cmath>

namespace content
{
using namespace platform;

namespace
{
constexpr float kShotFieldOfView = 50;
/// Room kept between a shot's camera and the walls behind it. [Units: m]
constexpr float kCameraClearance = 0.5f;
} // namespace

VirtualCamera& BuildShotCamera(Transform& parent, const char* name, Vector3 position, Vector3 target)
{
    GameObject& object = GameObject::Create(name, parent);
    object.transform().SetPosition(position);
    Vector3 forward = target - position;
    // A camera and target on nearly one spot give no direction to normalise, so the rotation is
    // left as created.
    if (glm::length(forward) > 1e-3f) object.transform().SetRotation(math::LookRotation(glm::normalize(forward)));
    VirtualCamera& camera = object.AddComponent<VirtualCamera>();
    camera.priority = 0;
    camera.lens.fieldOfView = kShotFieldOfView;
    object.SetActive(false);
    return camera;
}

game::CameraFocus& BuildShot(Transform& parent, const char* name, Vector3 position, Vector3 target)
{
    GameObject& object = GameObject::Create(name, parent);
    game::CameraFocus& shot = object.AddComponent<game::CameraFocus>();
    shot.virtualCameraFocus = BuildShotCamera(object.transform(), "ShotCamera", position, target);
    return shot;
}

Vector3 FlatDirection(Vector3 from, Vector3 to)
{
    Vector3 dir = to - from;
    dir.y = 0;
    return glm::length(dir) > 1e-3f ? glm::normalize(dir) : Vector3(0, 0, -1);
}

Vector3 TurnAboutUp(Vector3 dir, float degrees)
{
    // At 90 degrees (0, 0, 1) becomes (1, 0, 0); y comes out as 0 whatever `dir` held.
    const float a = glm::radians(degrees);
    return {dir.x * std::cos(a) + dir.z * std::sin(a), 0, -dir.x * std::sin(a) + dir.z * std::cos(a)};
}

Vector3 ShotPosition(Vector3 target, Vector3 from, float distance, float height, float turnDegrees)
{
    const Vector3 away = FlatDirection(target, from);
    const auto stand = [&](float turnBy, float scale) {
        return target + (TurnAboutUp(away, turnDegrees + turnBy) * distance + Vector3(0, height, 0)) * scale;
    };
    const int mask = LayerMask::GetMask({"Default"});
    const auto clear = [&](const Vector3& at) {
        const Vector3 ray = at - target;
        return !Physics::Raycast(target, ray, glm::length(ray) + kCameraClearance, mask, QueryTriggerInteraction::Ignore);
    };
    // The turns are all tried at full size before the camera moves closer. Scale shrinks distance
    // and height together, which keeps the viewing angle: 6 m away and 2 m up becomes 4.2 m and
    // 1.4 m at 0.7.
    for (const float scale : {1.0f, 0.7f, 0.45f})
        for (const float turnBy : {0.0f, 30.0f, -30.0f, 60.0f, -60.0f, 100.0f, -100.0f, 150.0f, -150.0f})
            if (const Vector3 at = stand(turnBy, scale); clear(at)) return at;
    // All 27 spots were blocked: the first choice is returned anyway, so the caller gets a
    // position but not a clear view.
    return stand(0, 1);
}
} // namespace content
