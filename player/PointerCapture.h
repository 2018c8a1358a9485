#pragma once
// Desktop mouse look: the pointer is captured while the hero is the player's to steer, and freed
// whenever something else wants it (panels, pause, dialogue, focus shots, another window, a
// scene without the hero) or fingers are doing the steering.
#include "platform/runtime/Component.h"

namespace game
{
/// Sits on the camera rig next to CameraManager.
class PointerCapture : public platform::Component
{
public:
    void LateUpdate() override;
    void OnDisable() override;
};
} // namespace game
