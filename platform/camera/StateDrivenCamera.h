#pragma once
// A camera that shows one of its child cameras, chosen by the current state of an animator.
#include "platform/camera/CameraBlender.h"
#include "platform/camera/VirtualCameraBase.h"

#include <string>
#include <vector>

namespace platform
{
class Animator;

class StateDrivenCamera final : public VirtualCameraBase
{
public:
    /// Which child camera a state of the animator shows.
    struct Instruction
    {
        std::string state;
        Ref<VirtualCameraBase> camera;
        /// The state must last this long before its camera takes over. [Units: s]
        float activateAfter = 0;
        /// Once shown, the camera stays at least this long. [Units: s]
        float minDuration = 0;
    };

    // --- Editor values ---
    Ref<Animator> animatedTarget;
    int layerIndex = 0;
    /// First match wins; a state without one shows the first active child camera.
    std::vector<Instruction> instructions;
    /// Between child cameras. Ease in and out over 0.5 s.
    CameraBlendDefinition defaultBlend{CameraBlendDefinition::Style::EaseInOut, 0.5f, {}};
    std::vector<CameraCustomBlend> customBlends;

    VirtualCameraBase* LiveChild() const { return m_blender.Live(); }
    Transform* TrackedTarget() const override;

protected:
    void UpdateCameraState(float dt) override;

private:
    /// The camera the animator's state asks for, and how long that state must last first.
    VirtualCameraBase* Wanted(float& activateAfter) const;
    float MinDuration(const VirtualCameraBase* camera) const;

    CameraBlender m_blender;
    std::string m_stateName;
    float m_stateTime = 0;
    float m_liveTime = 0;
};
} // namespace platform
