#pragma once
// A candidate view for the camera brain: a priority and the pose and lens it computes.
#include "platform/camera/CameraState.h"
#include "platform/runtime/Component.h"

#include <cstdint>
#include <string>

namespace platform
{
class Transform;

class VirtualCameraBase : public Component
{
public:
    /// The brain shows the active camera with the highest priority; on a tie, the one enabled last.
    int priority = 10;

    /// Pose and lens of the last update, camera shake included.
    const CameraState& State() const { return m_state; }
    /// Runs one update; the first after a pause in updates (or after InvalidatePreviousState)
    /// places the camera at once, without damping. [Units: s]
    void InternalUpdate(float dt);
    /// The next update snaps instead of damping.
    void InvalidatePreviousState() { m_previousValid = false; }
    /// Managed by a camera above it (a state-driven camera) rather than by the brain.
    bool HasParentCamera() const;
    /// The transform whose motion the camera follows (for the brain's smart update); may be null.
    virtual Transform* TrackedTarget() const { return nullptr; }
    /// Order of the last enable, for priority ties.
    uint64_t ActivationSequence() const { return m_activation; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    VirtualCameraBase() = default;
    /// Computes m_state; `dt` < 0 means no damping this time. Shake is added afterwards.
    virtual void UpdateCameraState(float dt) = 0;

    CameraState m_state;

private:
    /// Adds the shake of an ImpulseListener on this object.
    void ApplyListener();

    bool m_previousValid = false;
    uint64_t m_activation = 0;
};
} // namespace platform
