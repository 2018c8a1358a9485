#pragma once
// Routes mouse and touch pointers to the UI: topmost raycast-target graphic wins and blocks the rest.
#include "platform/runtime/Engine.h"
#include "platform/ui/PointerEventData.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{
class Graphic;

/// Each frame in the UI step (after physics, before Update): lays the canvases out, raycasts every
/// pointer (the mouse's left button, each finger, scripted clicks) against the graphics that catch
/// the pointer, top to bottom, and sends down, up, click, enter, exit and drag events to the
/// handlers found from the hit object upward. A graphic under a CanvasGroup that does not block
/// raycasts is skipped; a non-interactable selectable still blocks but does not react.
class EventSystem final : public EngineSystem
{
public:
    /// Scripted clicks use this pointer id.
    static constexpr int kScriptedPointer = -2;

    /// Registers the scripted-click hook with the input module.
    EventSystem();
    static EventSystem& current();

    struct RaycastResult
    {
        Ref<GameObject> gameObject;
        Ref<Graphic> graphic;
        /// World-space canvases: the camera the hit was seen through.
        Ref<Camera> camera;
        /// Hit point in the graphic's local rect coordinates.
        Vector2 localPosition{0};
    };
    /// Graphics under a screen point that catch the pointer, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;

    /// Whether the pointer (PointerEventData::kMouse, or a finger id) was over a graphic that
    /// catches the pointer at this frame's UI step.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::kMouse) const;
    /// The pointer's state while it exists (mouse always, fingers while down); nullptr otherwise.
    const PointerEventData* Pointer(int pointerId) const;

    /// Clicks the object at `path` (GameObject::Find) at the centre of its rect in this frame's UI
    /// step, through the normal routing; false when there is no such active object. A click that
    /// something else covers is logged and not delivered.
    bool Click(std::string_view path);

    /// Movement that turns a press into a drag. [Units: px]
    float pixelDragThreshold = 10;

    std::span<const Phase> Phases() const override;
    void Run(Phase phase) override;
    void OnUIEvents();

private:
    void ProcessPointer(PointerEventData& e, bool pressed, bool released, bool canceled);
    void HandleHover(PointerEventData& e, GameObject* over);
    void PerformScriptedClick(const std::string& path);

    std::map<int, PointerEventData> m_pointers;
    std::vector<int> m_ended;
    std::vector<std::string> m_scriptedClicks;
};
} // namespace platform
