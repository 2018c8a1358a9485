/*
 * Turns a dialogue line's camera off through its game object; an empty Focus is ignored.
 */
#include "player/FocusCameraSettings.h"

#include "platform/camera/VirtualCameraBase.h"
#include "platform/runtime/GameObject.h"

namespace game
{
void FocusCameraSettings::SwitchOff() const
{
    if (platform::VirtualCameraBase* camera = Focus.Get()) camera->gameObject().SetActive(false);
}
} // namespace game
