#pragma once
// Marks the HUD element that holds the navigation indicators, with their settings.
#include "platform/runtime/Component.h"

namespace platform
{
class Transform;

/// Put on a full-screen element of an overlay canvas (under the HUD's canvas group, so markers fade
/// with the HUD). Without one, the markers get a canvas of their own.
class HUDNavigationCanvas : public Component
{
public:
    /// Distances are measured from here; empty: from the camera.
    Ref<Transform> player;
    /// Gap between a clamped indicator and the screen edge. [Units: canvas units]
    float edgeMargin = 70;
};
} // namespace platform
