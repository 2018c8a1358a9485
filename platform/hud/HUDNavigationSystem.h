#pragma once
// Places the indicators of the active navigation markers on the HUD after the camera has moved.
#include "platform/runtime/Engine.h"

#include <vector>

namespace platform
{
class Camera;
class GameObject;
class HUDNavigationElement;
class RectTransform;

/// In the post-update step (after the camera rig), for every active marker: projects its target
/// through the main camera; on screen, the icon sits over it; off screen or behind the camera, the
/// icon is clamped to the screen edge (HUDNavigationCanvas::edgeMargin in) with an arrow pointing
/// toward the target. Indicators are children of the HUDNavigationCanvas element (or of a canvas the
/// system makes) named after their target; each has "Icon", "Arrow" and "Distance" children.
class HUDNavigationSystem final : public EngineSystem
{
public:
    /// After tweens and the camera brain in the post-update step.
    /// Brings the UI systems up with it (indicators are UI).
    HUDNavigationSystem();
    static HUDNavigationSystem& Get();
    std::span<const Phase> Phases() const override;
    void Run(Phase phase) override;

    void Register(HUDNavigationElement& e);
    void Unregister(HUDNavigationElement& e);
    /// The indicator of a marker, while it is shown; nullptr otherwise.
    GameObject* IndicatorOf(const HUDNavigationElement& e) const;

    void OnPostLateUpdate();

private:
    struct Entry
    {
        Ref<HUDNavigationElement> element;
        Ref<GameObject> indicator;
    };
    RectTransform* Container();
    GameObject& BuildIndicator(HUDNavigationElement& e, RectTransform& container);
    void Place(Entry& entry, Camera& camera, RectTransform& container);

    std::vector<Entry> m_entries;
    Ref<RectTransform> m_ownContainer;
};
} // namespace platform
