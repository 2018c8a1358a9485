/*
 * Filters trigger contacts by tag and passes the matching ones on as events. Entering and leaving
 * use the same test on the collider's own tag. The plain event is raised before the one that
 * carries the object, so code that depends on both sees them in that order.
 */
#include "quests/TriggerZone.h"

#include "quests/GizmoVisualizer.h"

#include "platform/physics/Collider.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

#include <algorithm>

namespace game
{
using namespace platform;

bool TriggerZone::CheckTags(const Collider& other, const std::vector<std::string>& tags)
{
    return std::any_of(tags.begin(), tags.end(),
                       [&](const std::string& tag) { return other.CompareTag(tag); });
}

void TriggerZone::RemoveCollider()
{
    // Found on the object itself, so this does not depend on Triggercollider being set; the
    // visualizer is reached through its field.
    if (Collider* own = GetComponent<Collider>()) DestroyImmediate(own);
    if (GizmoVisualizer* v = visualizer.Get()) DestroyImmediate(v);
    hasCollider = false;
    hasGizmoVisualizer = false;
}

void TriggerZone::OnTriggerEnter(Collider& other)
{
    if (!CheckTags(other, TriggerTags)) return;
    OnTriggerEnterEvent.Invoke();
    OnObjectEnterEvent.Invoke(&other.gameObject());
}

void TriggerZone::OnTriggerExit(Collider& other)
{
    if (!CheckTags(other, TriggerTags)) return;
    OnTriggerExitEvent.Invoke();
    OnObjectExitEvent.Invoke(&other.gameObject());
}
} // namespace game
