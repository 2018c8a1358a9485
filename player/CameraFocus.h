#pragma once
// A scripted camera shot: hands the view to a fixed virtual camera placed in the scene for a
// while (a quest's opening, a task's start, a fire being put out), optionally taking the controls
// and the HUD away and hiding the hero, then blends back.
#include "core/TransformVar.h"

#include "platform/camera/CameraBlendDefinition.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

#include <memory>

namespace platform
{
class VirtualCameraBase;
}

namespace game
{
class CameraFocus : public platform::Component
{
public:
    // --- Editor values, in order ---
    /// The hero's meshes, hidden during the shot when set.
    std::shared_ptr<TransformVar> playerMeshes;
    /// How long the shot holds before blending back. [Units: s]
    float focusTimer = 5;
    /// The focus camera's priority while the shot runs; the gameplay camera sits below it.
    int priority = 11;
    platform::CameraBlendDefinition blendModeStart;
    platform::CameraBlendDefinition blendModeEnd;
    /// Takes the controls away and hides the HUD during the shot.
    bool offControlsOnStart = true;
    /// Also hides the task list.
    bool offQuestUI = false;
    /// Gives the controls back at the end.
    bool onControlsOnEnd = true;
    /// [Units: s]
    float startDelay = 0;
    float startEventDelay = 0;
    float endEventDelay = 0;
    /// The shot holds until FocusEnd().
    bool endManually = false;
    platform::Ref<platform::VirtualCameraBase> virtualCameraFocus;
    /// After FocusEnd(), this object is switched off.
    bool disableAtEnd = true;
    platform::Signal<> onVirtualCameraFocusStart;
    platform::Signal<> onVirtualCameraFocusEnd;

    // --- Operations ---
    /// Starts the shot; it waits for the camera rig when there is none yet.
    void Focus();
    /// Ends a shot started with endManually.
    void FocusEnd();

    void Start() override;

private:
    platform::Routine FocusRoutine();
    platform::Routine FocusEndRoutine();
    void CameraLive(bool live);
    void MeshesShown(bool shown);
    static void HudFocus(bool focus, bool questUiFocus);
    static void SetBlend(const platform::CameraBlendDefinition& blend);
};
} // namespace game
