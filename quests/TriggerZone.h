#pragma once
// Turns objects with one of a list of tags entering or leaving a trigger volume into events.
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

#include <string>
#include <vector>

namespace platform
{
class Collider;
class GameObject;
} // namespace platform

namespace game
{
class GizmoVisualizer;

/// Sits on an object with a trigger collider (the pair needs a Rigidbody on one side, normally
/// the entering character's).
class TriggerZone : public platform::Component
{
public:
    // --- Editor values ---
    /// Tags that count; an empty list matches nothing.
    std::vector<std::string> TriggerTags{"Player"};
    platform::Signal<> OnTriggerEnterEvent;
    platform::Signal<> OnTriggerExitEvent;
    /// Receive the object of the collider that entered or left.
    platform::Signal<platform::GameObject*> OnObjectEnterEvent;
    platform::Signal<platform::GameObject*> OnObjectExitEvent;
    /// Editor bookkeeping: whether the object carries a collider and a visualizer.
    bool hasCollider = false;
    bool hasGizmoVisualizer = false;
    platform::Ref<platform::Collider> Triggercollider;
    platform::Ref<GizmoVisualizer> visualizer;

    // --- Operations ---
    /// True when `other`'s tag equals one of `tags`, tested in order.
    static bool CheckTags(const platform::Collider& other, const std::vector<std::string>& tags);
    /// Destroys the object's own collider and the visualizer at once.
    void RemoveCollider();

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};
} // namespace game
