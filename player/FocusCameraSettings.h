#pragma once
#include "platform/camera/CameraBlendDefinition.h"
#include "platform/runtime/Object.h"

namespace platform
{
class VirtualCameraBase;
}

namespace game
{
/// The camera of one dialogue line and the blends into and out of it.
struct FocusCameraSettings
{
    /// Empty: the line has no camera of its own.
    platform::Ref<platform::VirtualCameraBase> Focus;
    platform::CameraBlendDefinition BlendModeStart;
    platform::CameraBlendDefinition BlendModeEnd;

    /// Switches the camera's object off, when there is a camera.
    void SwitchOff() const;
};
} // namespace game
