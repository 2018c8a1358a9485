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
    rect.SyncTransform();
    const Transform& t = rect.transform();
    Ray ray;
    if (camera)
        ray = camera->ScreenPointToRay(screenPoint);
    else
        ray = {Vector3(screenPoint, -1e4f), Vector3(0, 0, 1)};
    const Vector3 normal = t.Rotation() * Vector3(0, 0, 1);
    const float denom = glm::dot(normal, ray.direction);
    if (std::abs(denom) < 1e-6f) return false;
    const float dist = glm::dot(t.Position() - ray.origin, normal) / denom;
    if (camera && dist < 0) return false;
    localPoint = Vector2(t.InverseTransformPoint(ray.GetPoint(dist)));
    return true;
}
} // namespace platform::UI
