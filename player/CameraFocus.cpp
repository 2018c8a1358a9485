/*
 * Runs a camera shot as a coroutine: it raises the virtual camera, hides the hero's meshes, tells
 * the HUD and holds. Without endManually the same routine then puts things back; with it, the
 * routine stops after the hold and FocusEnd does that. Both use the small helpers, which skip a
 * missing camera, mesh variable, UI or rig.
 */
#include "player/CameraFocus.h"

#include "core/Singleton.h"
#include "player/CameraManager.h"
#include "quests/UIManager.h"

#include "platform/camera/VirtualCameraBase.h"
#include "platform/runtime/GameObject.h"

namespace game
{
using namespace platform;

namespace
{
constexpr float kEndBlendLead = 0.1f;
} // namespace

void CameraFocus::Start()
{
    if (VirtualCameraBase* camera = virtualCameraFocus.Get()) camera->gameObject().SetActive(false);
}

void CameraFocus::Focus() { StartCoroutine(FocusRoutine()); }

void CameraFocus::FocusEnd() { StartCoroutine(FocusEndRoutine()); }

Routine CameraFocus::FocusRoutine()
{
    // SetBlend does nothing without a rig, so starting earlier would lose the opening blend.
    co_await WaitUntil([] {
        const CameraManager* rig = CameraManager::Instance();
        return rig && rig->CameraBrain;
    });
    if (startDelay > 0) co_await WaitForSeconds(startDelay);
    MeshesShown(false);
    SetBlend(blendModeStart);
    CameraLive(true);
    HudFocus(offControlsOnStart, offQuestUI);

    if (startEventDelay > 0) co_await WaitForSeconds(startEventDelay);
    onVirtualCameraFocusStart.Invoke();

    co_await WaitForSeconds(focusTimer);
    // Set before the manual exit because FocusEndRoutine sets no blend of its own. With a
    // focusTimer of 5 the camera is released 5.1 s into the hold at the earliest.
    SetBlend(blendModeEnd);
    co_await WaitForSeconds(kEndBlendLead);
    if (endManually) co_return;

    if (endEventDelay > 0) co_await WaitForSeconds(endEventDelay);
    CameraLive(false);
    onVirtualCameraFocusEnd.Invoke();
    MeshesShown(true);
    // The HUD is told only once the view has had time to blend back.
    if (blendModeEnd.Duration() > 0) co_await WaitForSeconds(blendModeEnd.Duration());
    HudFocus(!onControlsOnEnd, true);
}

Routine CameraFocus::FocusEndRoutine()
{
    CameraLive(false);
    if (endEventDelay > 0) co_await WaitForSeconds(endEventDelay);
    onVirtualCameraFocusEnd.Invoke();
    MeshesShown(true);
    HudFocus(!onControlsOnEnd, true);
    // Last: switching the object off ends this routine and any shot still holding.
    gameObject().SetActive(!disableAtEnd);
}

void CameraFocus::CameraLive(bool live)
{
    VirtualCameraBase* camera = virtualCameraFocus.Get();
    if (!camera) return;
    camera->gameObject().SetActive(live);
    // Priority 0 drops it below the gameplay camera again.
    camera->priority = live ? priority : 0;
}

void CameraFocus::MeshesShown(bool shown)
{
    if (playerMeshes && !playerMeshes->IsNull()) playerMeshes->Active(shown);
}

void CameraFocus::HudFocus(bool focus, bool questUiFocus)
{
    if (UIManager* ui = RequireService<UIManager>("UIManager")) ui->Focus(focus, questUiFocus);
}

void CameraFocus::SetBlend(const CameraBlendDefinition& blend)
{
    if (CameraManager* rig = CameraManager::Instance()) rig->BlendModeChange(blend);
}
} // namespace game
