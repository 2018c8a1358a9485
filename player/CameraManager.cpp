#include "player/CameraManager.h"

#include "core/EventManager.h"
#include "player/ControllerInputManager.h"

#include "platform/camera/ImpulseSource.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

#include <algorithm>
#include <cmath>

namespace game
{
using namespace platform;

void CameraManager::OnEnable()
{
    EventManager::OnGameInit.Add(this, &CameraManager::Init);
    if (m_Player) m_Player->OnValueChanged.Add(this, &CameraManager::PlayerRefferenceSet);
    if (CameraLookAtPoint) CameraLookAtPoint->OnValueChanged.Add(this, &CameraManager::CameraLookAtPointRefferenceSet);
}

void CameraManager::OnDisable()
{
    EventManager::OnGameInit.Remove(this, &CameraManager::Init);
    if (m_Player) m_Player->OnValueChanged.Remove(this, &CameraManager::PlayerRefferenceSet);
    if (CameraLookAtPoint)
        CameraLookAtPoint->OnValueChanged.Remove(this, &CameraManager::CameraLookAtPointRefferenceSet);
}

void CameraManager::Init()
{
    if (m_Player) PlayerRefferenceSet(m_Player->Value());
    if (CameraLookAtPoint) CameraLookAtPointRefferenceSet(CameraLookAtPoint->Value());
    if (platform::CameraBrain* brain = CameraBrain.Get()) mainCamera = brain->GetComponent<Camera>();
}

void CameraManager::PlayerRefferenceSet(Transform* value)
{
    if (value) Controller = value->GetComponent<ControllerInputManager>();
}

void CameraManager::CameraLookAtPointRefferenceSet(Transform* value)
{
    if (!value) return;
    FollowTarget = value;
    m_PivotTargetRot = value->LocalRotation();
    FollowTargetOffset = value->LocalPosition();
    value->SetParent(nullptr);
}

void CameraManager::Shake()
{
    if (ImpulseSource* source = DefaultCameraShaker.Get()) source->GenerateImpulse();
}

void CameraManager::Shake(float power)
{
    if (ImpulseSource* source = DefaultCameraShaker.Get()) source->GenerateImpulse(power);
}

void CameraManager::ChangeCameraUpdateMode(platform::CameraBrain::UpdateMethod method)
{
    if (platform::CameraBrain* brain = CameraBrain.Get()) brain->updateMethod = method;
}

void CameraManager::BlendModeChange(const CameraBlendDefinition& blend)
{
    if (platform::CameraBrain* brain = CameraBrain.Get()) brain->defaultBlend = blend;
}

void CameraManager::CameraResetBack()
{
    Transform* hero = m_Player ? m_Player->Value() : nullptr;
    Transform* target = FollowTarget.Get();
    if (!hero || !target) return;
    target->LookAt(hero->Position() + hero->Forward());
    Quaternion q = target->Rotation();
    q.x = 0;
    q.z = 0;
    target->SetRotation(glm::normalize(q));
}

namespace
{
/// Euler pitch in -180..180.
float SignedPitch(float x) { return x > 180 ? x - 360 : x; }
} // namespace

void CameraManager::FixedUpdate() { CameraInputCheck(); }

void CameraManager::CameraInputCheck()
{
    const ControllerInputManager* controller = Controller.Get();
    Transform* hero = m_Player ? m_Player->Value() : nullptr;
    Transform* target = FollowTarget.Get();
    // Until the hero and his follow target are both known there is nothing to turn.
    if (!controller || !hero || !target) return;
    if (!controller->CanControl)
    {
        x = 0;
        y = 0;
        // Motion made while the hero was not ours to steer is dropped, not saved for later.
        Input::GetAxisForStep("Mouse X");
        Input::GetAxisForStep("Mouse Y");
        return;
    }

    // Mouse motion is added up between steps and taken once, so frames and steps need not line up.
    x = Input::GetAxisForStep("Mouse X");
    y = Input::GetAxisForStep("Mouse Y");
    // World axes: the offset does not turn with the hero.
    target->SetPosition(hero->Position() + FollowTargetOffset);

    // Each step turns by that step's input; nothing is accumulated.
    m_LookAngle = x * m_TurnSpeed;
    m_TiltAngle = -y * m_TurnSpeed;
    m_PivotTargetRot = math::Euler(m_TiltAngle, m_LookAngle, 0);
    const Vector3 eulerBefore = target->LocalEulerAngles();
    const Quaternion wanted = target->Rotation() * m_PivotTargetRot;
    if (m_TurnSmoothing > 0)
        target->SetRotation(math::Slerp(target->Rotation(), wanted, m_TurnSmoothing * Time::DeltaTime()));
    else
        target->SetRotation(wanted);

    Vector3 euler = target->LocalEulerAngles();
    float pitch = SignedPitch(euler.x);
    // Euler angles read back only +-90 degrees of pitch: a step that carries the target over the
    // pole reads as a small pitch with the yaw turned half round. Such a step ends at its limit.
    const float aimed = SignedPitch(eulerBefore.x) + m_TiltAngle;
    if (std::fabs(aimed) > 90)
    {
        pitch = aimed;
        euler.y = eulerBefore.y + m_LookAngle;
    }
    pitch = std::clamp(pitch, -ClampNormalMin, ClampNormalMax);
    target->SetLocalEulerAngles({pitch, euler.y, 0});
}
} // namespace game