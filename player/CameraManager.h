#pragma once
// The gameplay camera rig's service: takes the hero's follow target over, keeps it on the hero
// and turns it from the look axes so the virtual camera orbits the hero; camera shake and blend
// changes for the rest of the game.
#include "core/Singleton.h"
#include "core/TransformVar.h"

#include "platform/camera/CameraBlendDefinition.h"
#include "platform/camera/CameraBrain.h"
#include "platform/runtime/Math.h"

#include <memory>

namespace platform
{
class Camera;
class ImpulseSource;
} // namespace platform

namespace game
{
class ControllerInputManager;

class CameraManager : public Singleton<CameraManager>
{
public:
    // --- Editor values ---
    /// The hero's root transform.
    std::shared_ptr<TransformVar> m_Player;
    /// The follow target the virtual camera follows and looks at.
    std::shared_ptr<TransformVar> CameraLookAtPoint;
    platform::Ref<platform::CameraBrain> CameraBrain;
    platform::Ref<platform::ImpulseSource> DefaultCameraShaker;
    /// Degrees of turn per unit of look input per physics step. [Limit: 0-10]
    float m_TurnSpeed = 1.5f;
    /// Above 0 the follow target eases toward its new rotation. [Units: 1/s]
    float m_TurnSmoothing = 0;
    /// The follow target's pitch stays within -ClampNormalMin..ClampNormalMax. [Units: degrees]
    float ClampNormalMin = 75;
    float ClampNormalMax = 75;

    // --- Run-time state ---
    /// The camera on the brain's object, found at Init.
    platform::Ref<platform::Camera> mainCamera;
    /// The follow target's local position under the hero when it was taken over. [Units: m]
    platform::Vector3 FollowTargetOffset{0};
    /// Yaw and pitch increments of the last step. [Units: degrees]
    float m_LookAngle = 0;
    float m_TiltAngle = 0;
    /// The last increment rotation.
    platform::Quaternion m_PivotTargetRot{1, 0, 0, 0};
    platform::Ref<platform::Transform> FollowTarget;
    platform::Ref<ControllerInputManager> Controller;
    /// The last look input.
    float x = 0;
    float y = 0;

    // --- Operations ---
    /// Takes the current hero and follow target and finds the main camera (on OnGameInit).
    void Init();
    /// A non-empty hero's input component becomes `Controller`.
    void PlayerRefferenceSet(platform::Transform* value);
    /// A non-empty value becomes the follow target and is detached from its parent.
    void CameraLookAtPointRefferenceSet(platform::Transform* value);
    /// Fires the impulse source with its own default strength.
    void Shake();
    void Shake(float power);
    void ChangeCameraUpdateMode(platform::CameraBrain::UpdateMethod method);
    /// Turns the follow target (yaw only) to face one unit in front of the hero: camera behind him.
    void CameraResetBack();
    /// The brain's default blend becomes `blend`.
    void BlendModeChange(const platform::CameraBlendDefinition& blend);

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    /// One physics step of look input on the follow target.
    void CameraInputCheck();
};
} // namespace game
