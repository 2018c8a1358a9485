/*
 * Wraps the default controls so that overlays are built alike: a canvas kept across scene loads,
 * then a shade or panel on it, then labels and buttons placed by offset. Taking an overlay down
 * goes through its root object.
 */
#include "platform/vendor/OverlayUi.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform::vendor::overlayui
{
GameObject& Canvas(const std::string& name, int sortingOrder)
{
    platform::Canvas& canvas = DefaultControls::CreateCanvas(name, {1920, 1080}, 0.5f, sortingOrder);
    DontDestroyOnLoad(canvas.gameObject());
    return canvas.gameObject();
}

Image& Blocker(Transform& parent, Color color)
{
    Image& shade = DefaultControls::CreateImage("Blocker", parent, {0, 0}, nullptr, color);
    shade.rectTransform().Stretch();
    return shade;
}

Image& Panel(Transform& parent, Vector2 size, Vector2 anchor, Vector2 offset, Color color)
{
    Image& panel = DefaultControls::CreatePanel("Panel", parent, size, color);
    RectTransform& rt = panel.rectTransform();
    // One point serves as both anchors and the pivot, so {0.5, 0.5} puts the panel's centre on its
    // parent's centre, and the offset moves it from there.
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = offset;
    return panel;
}

Text& Label(Transform& parent, const std::string& text, float fontSize, Vector2 size, Vector2 offset, Color color)
{
    Text& label = DefaultControls::CreateText("Label", parent, text, fontSize, size);
    label.color = color;
    // Text must not catch touches meant for the control beneath it.
    label.raycastTarget = false;
    label.rectTransform().anchoredPosition = offset;
    return label;
}

Button& Action(Transform& parent, const std::string& label, Vector2 size, Vector2 offset,
               std::function<void()> onClick)
{
    Button& button = DefaultControls::CreateButton(label, parent, label, size);
    button.rectTransform().anchoredPosition = offset;
    button.onClick.AddListener(&button, std::move(onClick));
    return button;
}

void Remove(Ref<GameObject>& root)
{
    // When the reference no longer yields an object it is only cleared, so a repeated call has no
    // effect.
    if (GameObject* g = root.Get())
    {
        g->SetActive(false);
        Destroy(g);
    }
    root = {};
}
} // namespace platform::vendor::overlayui
