#pragma once
// Screen points to UI rectangles (world points to the screen: Camera::WorldToScreenPoint).
#include "platform/runtime/Math.h"

namespace platform
{
class Camera;
class RectTransform;

namespace UI
{
/// A screen point in `rect`'s local coordinates, through the rect's plane: straight on for
/// overlay canvases (`camera` empty), along the camera's ray for world-space canvases. False
/// when the ray misses the plane.
bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint);
} // namespace UI
} // namespace platform
