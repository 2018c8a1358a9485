#pragma once
// Screen points to UI rectangles (world points to the screen: Camera::WorldToScreenPoint).
#include "platform/runtime/Math.h"

namespace platform
{
class Camera;
class RectTransform;
class Transform;

namespace UI
{
/// A screen point in `rect`'s local coordinates, through the rect's plane: straight on for
/// overlay canvases (`camera` empty), along the camera's ray for world-space canvases. False
/// when the ray misses the plane.
bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint);

/// The ray a screen point casts into the UI: the camera's ray, or straight into an overlay.
Ray PointerRay(Vector2 screenPoint, const Camera* camera);
/// Where `ray` crosses the plane of `t`'s rect, in its local coordinates. A camera's ray
/// (`fromCamera`) only looks ahead. False when it misses the plane.
bool RayToLocalPoint(const Transform& t, const Ray& ray, bool fromCamera, Vector2& localPoint);
} // namespace UI
} // namespace platform
