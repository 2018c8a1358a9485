#pragma once
// Sits on the main camera: shows the highest-priority active virtual camera, blending between
// them, and drives the camera's pose and field of view.
#include "platform/camera/CameraBlendDefinition.h"
#include "platform/camera/CameraBlender.h"
#include "platform/runtime/Component.h"

#include <vector>

namespace platform
{
class Transform;
class VirtualCameraBase;

class CameraBrain final : public Component
{
public:
    enum class UpdateMethod : uint8_t
    {
        /// In every physics step, after the simulation.
        FixedUpdate,
        /// Once a frame, after LateUpdate.
        LateUpdate,
        /// In the physics step while the live camera's target moves there, else after LateUpdate.
        SmartUpdate
    };

    // --- Editor values ---
    /// Used for every change of camera without a custom blend. Ease in and out over 2 s.
    CameraBlendDefinition defaultBlend;
    std::vector<CameraCustomBlend> customBlends;
    UpdateMethod updateMethod = UpdateMethod::SmartUpdate;
    /// Blends and damping run on real time (also at time scale 0).
    bool ignoreTimeScale = false;

    // --- State ---
    /// The camera shown (or being blended to); nullptr before the first update or without cameras.
    VirtualCameraBase* ActiveVirtualCamera() const { return m_blender.Live(); }
    bool IsBlending() const { return m_blender.IsBlending(); }
    /// Seconds into the running blend and its length. [Units: s]
    float BlendElapsed() const { return m_blender.BlendElapsed(); }
    float BlendDuration() const { return m_blender.BlendDuration(); }

    void OnEnable() override;
    void OnDisable() override;

    // --- Called by the camera system ---
    void PhysicsStep();
    void FrameStep();

private:
    void Step(float dt);
    Transform* Tracked() const;
    /// Whether the tracked target moved since the last look; takes a new sample.
    bool TrackedMoved();

    CameraBlender m_blender;
    Ref<Transform> m_tracked;
    Vector3 m_trackedSample{0};
    bool m_physicsDriven = false;
};
} // namespace platform
