/*
 * Works out the cursor lock afresh in LateUpdate, so any condition turning false frees the pointer
 * on the next pass; OnDisable frees it outright, because no LateUpdate follows to do so.
 */
#include "player/PointerCapture.h"

#include "player/CameraManager.h"
#include "player/ControllerInputManager.h"

#include "platform/input/Input.h"
#include "platform/runtime/Application.h"

namespace game
{
void PointerCapture::LateUpdate()
{
    const CameraManager* rig = GetComponent<CameraManager>();
    const ControllerInputManager* hero = rig ? rig->Controller.Get() : nullptr;
    platform::Input::SetCursorLocked(hero && hero->CanControl && platform::Application::IsFocused() &&
                                     !platform::Input::TouchInUse());
}

void PointerCapture::OnDisable() { platform::Input::SetCursorLocked(false); }
} // namespace game
