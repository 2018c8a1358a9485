/*
 * Maps the animator's current state to a child camera and blends between children with its own
 * blender, so a parent sees the result as one camera's state. Two clocks hold a change back: the
 * time in the current state against activateAfter, and the time the live child has been shown
 * against its minDuration. A negative dt bypasses both and cuts.
 */
#include "platform/camera/StateDrivenCamera.h"

#include "platform/animation/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace platform
{
namespace
{
// Lets summed frame times that fall just short of a limit count as reaching it.
constexpr float kSlack = 1e-5f;
} // namespace

Transform* StateDrivenCamera::TrackedTarget() const
{
    const VirtualCameraBase* live = m_blender.Live();
    return live ? live->TrackedTarget() : nullptr;
}

VirtualCameraBase* StateDrivenCamera::Wanted(float& activateAfter) const
{
    // Stays 0 for the child fallback, which therefore needs no waiting time in the state.
    activateAfter = 0;
    // An instruction whose camera is inactive is passed over, so a later match or the fallback can
    // still apply.
    for (const auto& i : instructions)
        if (i.state == m_stateName && i.camera && i.camera->IsActiveAndEnabled())
        {
            activateAfter = i.activateAfter;
            return i.camera.Get();
        }
    const Transform& self = transform();
    for (size_t c = 0; c < self.ChildCount(); ++c)
        if (auto* child = self.GetChild(c).GetComponent<VirtualCameraBase>(); child && child->IsActiveAndEnabled())
            return child;
    return nullptr;
}

float StateDrivenCamera::MinDuration(const VirtualCameraBase* camera) const
{
    // Searched by camera rather than state, as the state that brought it in may be over by now.
    for (const auto& i : instructions)
        if (i.camera.Get() == camera) return i.minDuration;
    return 0;
}

void StateDrivenCamera::UpdateCameraState(float dt)
{
    const std::string state =
        animatedTarget ? animatedTarget->GetCurrentAnimatorStateInfo(layerIndex).name : std::string();
    // A negative dt is a signal to snap, not a time, and must not turn the clocks back.
    const float step = dt < 0 ? 0 : dt;
    if (state != m_stateName)
    {
        m_stateName = state;
        m_stateTime = 0;
    }
    else
        m_stateTime += step;
    m_liveTime += step;
    m_blender.Advance(step);

    float activateAfter = 0;
    VirtualCameraBase* wanted = Wanted(activateAfter);
    VirtualCameraBase* live = m_blender.Live();
    // Snapping (first update, or after a pause) takes the wanted camera at once.
    const bool snap = dt < 0;
    if (wanted != live && (snap || (m_stateTime + kSlack >= activateAfter &&
                                    (!live || m_liveTime + kSlack >= MinDuration(live)))))
    {
        const std::string from = live ? live->gameObject().Name() : std::string();
        const std::string to = wanted ? wanted->gameObject().Name() : std::string();
        m_blender.Activate(wanted, snap ? CameraBlendDefinition{CameraBlendDefinition::Style::Cut, 0, {}}
                                        : FindBlend(customBlends, from, to, defaultBlend));
        m_liveTime = 0;
    }
    // Gets the raw dt, so that a snap reaches the children too.
    m_blender.UpdateCameras(dt);
    // If no child was ever live, this object's own pose is used and the field of view stays as it
    // was.
    if (!m_blender.Output(m_state)) m_state = {transform().Position(), transform().Rotation(), m_state.fieldOfView};
}
} // namespace platform
