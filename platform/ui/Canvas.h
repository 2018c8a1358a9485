#pragma once
// Root of a UI tree: a screen overlay sized to the screen, or a rectangle placed in the world.
#include "platform/runtime/Component.h"

namespace platform
{
class Camera;

enum class RenderMode
{
    /// Drawn over the 3D image in screen pixels; the canvas follows the screen's size.
    ScreenSpaceOverlay,
    /// Placed by its Transform in the world (health bars over heads), projected by a camera.
    WorldSpace
};

class Canvas final : public Component
{
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Higher draws later (on top) and catches the pointer first.
    int sortingOrder = 0;
    /// Screen pixels per canvas unit on an overlay canvas; a CanvasScaler on the object sets it.
    float scaleFactor = 1;
    /// World-space canvases: the camera that projects them; empty uses the main camera.
    Ref<Camera> worldCamera;

    /// No Canvas above it in the hierarchy.
    bool IsRootCanvas() const;
    /// The root canvas this canvas belongs to (itself when it is a root).
    Canvas& RootCanvas();
    /// Overlay roots: sizes the rectangle to the screen and places the Transform over it.
    void DriveRoot();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    /// Something its last layout read has changed in the hierarchy.
    bool m_relayout = true;
};
} // namespace platform
