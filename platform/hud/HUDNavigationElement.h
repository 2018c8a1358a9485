#pragma once
// A navigation marker on a target object: an icon over it on the HUD, or at the screen edge with an
// arrow toward it when it is off screen; shown and hidden with its object.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <memory>

namespace platform
{
class Sprite;

class HUDNavigationElement : public Component
{
public:
    /// Empty: the built-in marker pin.
    std::shared_ptr<Sprite> icon;
    Color iconColor{1.0f, 0.78f, 0.1f, 1};
    /// [Units: canvas units]
    float iconSize = 56;
    /// Where the icon points, from the object's position. [Units: m]
    Vector3 worldOffset{0, 1.5f, 0};
    /// Distance text under the icon ("12 m").
    bool showDistance = true;
    /// Keeps a clamped icon with an arrow at the screen edge while the target is off screen.
    bool showOffscreenIndicator = true;

    /// The point the marker shows, in the world.
    Vector3 TargetPosition() const;

    void OnEnable() override;
    void OnDisable() override;
};
} // namespace platform
