/*
 * Maps screen points into a rect's local coordinates by casting a ray and crossing it with the
 * rect's plane.
 */
#include "platform/ui/UI.h"

#include "platform/render/Camera.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace platform::UI
{
bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint)
{
    // Comes first because the ray test reads the transform.
    rect.SyncTransform();
    return RayToLocalPoint(rect.transform(), PointerRay(screenPoint, camera), camera != nullptr, localPoint);
}

Ray PointerRay(Vector2 screenPoint, const Camera* camera)
{
    if (camera) return camera->ScreenPointToRay(screenPoint);
    // Overlay rays run along +Z, keeping x and y in screen coordinates.
    return {Vector3(screenPoint, -1e4f), Vector3(0, 0, 1)};
}

bool RayToLocalPoint(const Transform& t, const Ray& ray, bool fromCamera, Vector2& localPoint)
{
    const Vector3 normal = t.Rotation() * Vector3(0, 0, 1);
    const float denom = glm::dot(normal, ray.direction);
    // A ray parallel to the plane has no single crossing, and dividing would blow up.
    if (std::abs(denom) < 1e-6f) return false;
    const float dist = glm::dot(t.Position() - ray.origin, normal) / denom;
    if (fromCamera && dist < 0) return false;
    localPoint = Vector2(t.InverseTransformPoint(ray.GetPoint(dist)));
    return true;
}
} // namespace platform::UI
