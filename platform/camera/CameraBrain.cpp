/*
 * Registers with the camera system, which calls PhysicsStep and FrameStep; the update method
 * decides which of them runs Step. Step advances the blends, switches to the highest-priority
 * camera if it changed, updates the cameras in view and writes the result to this object's
 * transform and camera. In SmartUpdate both entry points share one position sample of the live
 * camera's target to tell where it moves.
 */
#include "platform/camera/CameraBrain.h"

#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCameraBase.h"
#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace platform
{
void CameraBrain::OnEnable() { CameraSystem::Get().Add(*this); }

void CameraBrain::OnDisable()
{
    // Get() goes through the engine, so this is skipped once the engine no longer exists.
    if (Engine::Exists()) CameraSystem::Get().Remove(*this);
}

Transform* CameraBrain::Tracked() const
{
    const VirtualCameraBase* live = m_blender.Live();
    return live ? live->TrackedTarget() : nullptr;
}

bool CameraBrain::TrackedMoved()
{
    Transform* t = Tracked();
    if (!t) return false;
    const Vector3 p = t->Position();
    // A new target only sets the sample: the distance between two targets is not motion.
    if (m_tracked.Get() != t)
    {
        m_tracked = Ref<Transform>(t);
        m_trackedSample = p;
        return false;
    }
    // Taking a sample at every look means a move seen in the physics step is not seen again in the
    // frame step, so m_physicsDriven stays true.
    const bool moved = p != m_trackedSample;
    m_trackedSample = p;
    return moved;
}

void CameraBrain::PhysicsStep()
{
    if (updateMethod == UpdateMethod::SmartUpdate && TrackedMoved()) m_physicsDriven = true;
    if (updateMethod == UpdateMethod::FixedUpdate || (updateMethod == UpdateMethod::SmartUpdate && m_physicsDriven))
        Step(Time::DeltaTime());
}

void CameraBrain::FrameStep()
{
    // Moving outside the physics step wins: the camera then follows once a frame.
    if (updateMethod == UpdateMethod::SmartUpdate && TrackedMoved()) m_physicsDriven = false;
    if (updateMethod == UpdateMethod::LateUpdate || (updateMethod == UpdateMethod::SmartUpdate && !m_physicsDriven))
        Step(ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void CameraBrain::Step(float dt)
{
    // Blends started now show their source this update and move from the next one.
    m_blender.Advance(dt);
    VirtualCameraBase* best = CameraSystem::Get().HighestPriority();
    VirtualCameraBase* live = m_blender.Live();
    if (best != live)
    {
        const std::string from = live ? live->gameObject().Name() : std::string();
        const std::string to = best ? best->gameObject().Name() : std::string();
        m_blender.Activate(best, FindBlend(customBlends, from, to, defaultBlend));
    }
    // Runs after Activate, so a camera that just became live has an updated state before the view
    // is read.
    m_blender.UpdateCameras(dt);

    CameraState view;
    if (!m_blender.Output(view)) return;
    transform().SetPositionAndRotation(view.position, view.rotation);
    if (auto* camera = GetComponent<Camera>()) camera->SetFieldOfView(view.fieldOfView);
}
} // namespace platform
