#pragma once
// Which virtual camera is live and how the view blends toward it; shared by the brain and by
// cameras that choose among child cameras.
#include "platform/camera/CameraBlendDefinition.h"
#include "platform/camera/CameraState.h"
#include "platform/runtime/Object.h"

#include <memory>

namespace platform
{
class VirtualCameraBase;

class CameraBlender
{
public:
    VirtualCameraBase* Live() const { return m_live.Get(); }
    bool IsBlending() const { return m_blend != nullptr; }
    /// Seconds into the running blend, and its length; 0 when not blending. [Units: s]
    float BlendElapsed() const;
    float BlendDuration() const;

    /// Makes `camera` live (nullptr: none). With a view already showing, blends toward it over
    /// `blend` from the current view, a blend in progress included; otherwise cuts. A camera that
    /// was not in view snaps into place on its next update.
    void Activate(VirtualCameraBase* camera, const CameraBlendDefinition& blend);
    /// Moves the running blends on. [Units: s]
    void Advance(float dt);
    /// Updates each camera in view once; `dt` < 0 makes them snap.
    void UpdateCameras(float dt);
    /// The view: the live camera's state or the blend of the cameras in it. False when nothing was
    /// ever live.
    bool Output(CameraState& out) const;

private:
    struct Blend;
    struct Source
    {
        Ref<VirtualCameraBase> camera;
        CameraState last;
        std::unique_ptr<Blend> nested;
    };
    struct Blend
    {
        Source from, to;
        CameraBlendDefinition definition;
        float elapsed = 0, duration = 0;
    };

    static CameraState Evaluate(const Source& s);
    static CameraState Evaluate(const Blend& b);
    static void Advance(Blend& b, float dt);
    bool InView(const VirtualCameraBase& camera) const;

    Ref<VirtualCameraBase> m_live;
    std::unique_ptr<Blend> m_blend;
    CameraState m_last;
    bool m_hasLast = false;
};
} // namespace platform
