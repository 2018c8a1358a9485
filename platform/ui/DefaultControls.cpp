/*
 * Assembles widgets from plain objects: each builder creates an element with a RectTransform, adds
 * its graphics and behaviour, and links the parts the behaviour drives. Composite builders reuse
 * the simpler ones, so a button is a panel with a Button and a stretched label. Sizes of inner
 * parts derive from the size the caller passes, so resizing the root afterwards does not recompute
 * fixed measures such as font size or handle width.
 */
#include "platform/ui/DefaultControls.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenLookPad.h"
#include "platform/ui/OnScreenStick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <algorithm>

namespace platform::DefaultControls
{
namespace
{
// The RectTransform goes on before any graphic or widget, so builders can reach it through the
// component they add next.
RectTransform& NewElement(const std::string& name, Transform& parent, Vector2 size)
{
    GameObject& g = GameObject::Create(name, parent);
    RectTransform& rt = g.AddComponent<RectTransform>();
    rt.sizeDelta = size;
    return rt;
}

Text& Label(Transform& parent, const std::string& name, const std::string& text, float fontSize)
{
    Text& t = CreateText(name, parent, text, fontSize);
    // Stretching replaces CreateText's default size, so the label follows its parent's rectangle.
    t.rectTransform().Stretch();
    return t;
}
} // namespace

Canvas& CreateCanvas(const std::string& name, Vector2 referenceResolution, float match, int sortingOrder)
{
    GameObject& g = GameObject::Create(name);
    g.AddComponent<RectTransform>();
    Canvas& c = g.AddComponent<Canvas>();
    c.sortingOrder = sortingOrder;
    CanvasScaler& s = g.AddComponent<CanvasScaler>();
    s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = referenceResolution;
    s.matchWidthOrHeight = match;
    // Runs once the scaler is set up, because DriveRoot asks it for the scale. The canvas then has
    // its real size before the caller adds children.
    c.DriveRoot();
    return c;
}

RectTransform& CreateRect(const std::string& name, Transform& parent, Vector2 size)
{
    return NewElement(name, parent, size);
}

Image& CreatePanel(const std::string& name, Transform& parent, Vector2 size, Color color)
{
    Image& img = NewElement(name, parent, size).gameObject().AddComponent<Image>();
    img.sprite = Sprites::UISprite();
    // Slicing keeps the rounded corners in shape when the panel is stretched to other proportions.
    img.type = Image::Type::Sliced;
    img.color = color;
    return img;
}

Image& CreateImage(const std::string& name, Transform& parent, Vector2 size, std::shared_ptr<Sprite> sprite,
                   Color color)
{
    Image& img = NewElement(name, parent, size).gameObject().AddComponent<Image>();
    img.sprite = std::move(sprite);
    img.color = color;
    return img;
}

Text& CreateText(const std::string& name, Transform& parent, const std::string& text, float fontSize,
                 Vector2 size, TextAnchor alignment)
{
    GameObject& g = NewElement(name, parent, size).gameObject();
    Text& t = g.AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = alignment;
    t.color = kTextColor;
    // A soft drop shadow keeps labels readable over the city.
    Shadow& s = g.AddComponent<Shadow>();
    s.effectColor = {0, 0, 0, 0.6f};
    // The offset grows with the text: size 28 gives (1.75, -1.75), to the right and down.
    s.effectDistance = Vector2(fontSize / 16.0f, -fontSize / 16.0f);
    return t;
}

Button& CreateButton(const std::string& name, Transform& parent, const std::string& label, Vector2 size)
{
    Image& img = CreatePanel(name, parent, size, kButtonColor);
    Button& b = img.gameObject().AddComponent<Button>();
    // The Button works on the panel's own object and has the panel as its target graphic.
    b.targetGraphic = img;
    // The default height of 80 gives a font size of 32.
    Label(img.transform(), "Text", label, size.y * 0.4f);
    return b;
}

Toggle& CreateToggle(const std::string& name, Transform& parent, const std::string& label, Vector2 size)
{
    // The root has no graphic of its own, so the pointer reaches the Toggle through its children.
    RectTransform& root = NewElement(name, parent, size);
    Toggle& t = root.gameObject().AddComponent<Toggle>();
    const float box = size.y;
    Image& bg = CreatePanel("Background", root.transform(), {box, box}, Color(0.92f, 0.94f, 0.97f, 1));
    // Anchor and pivot both sit at the middle of the left edge, so the square box stays flush left
    // however wide the root is.
    bg.rectTransform().anchorMin = bg.rectTransform().anchorMax = Vector2(0, 0.5f);
    bg.rectTransform().pivot = Vector2(0, 0.5f);
    Image& check = CreateImage("Checkmark", bg.transform(), {box * 0.8f, box * 0.8f}, Sprites::Checkmark(),
                               Color(0.1f, 0.55f, 0.25f, 1));
    Text& text = CreateText("Label", root.transform(), label, size.y * 0.5f, {size.x - box - 16, size.y},
                            TextAnchor::MiddleLeft);
    text.raycastTarget = true; // the label toggles too
    RectTransform& lr = text.rectTransform();
    lr.anchorMin = Vector2(0, 0);
    lr.anchorMax = Vector2(1, 1);
    lr.pivot = Vector2(0, 0.5f);
    lr.anchoredPosition = Vector2(box + 16, 0);
    // With anchors spanning the root, the size is relative to it. At 360x60 the label starts at 76
    // (box 60 plus gap 16) and is 360 - 76 = 284 wide.
    lr.sizeDelta = Vector2(-box - 16, 0);
    t.targetGraphic = bg;
    t.graphic = check;
    return t;
}

Slider& CreateSlider(const std::string& name, Transform& parent, Vector2 size)
{
    RectTransform& root = NewElement(name, parent, size);
    Slider& s = root.gameObject().AddComponent<Slider>();
    Image& bg = CreatePanel("Background", root.transform(), {0, 0}, Color(0.85f, 0.88f, 0.92f, 1));
    // The track takes the middle 40% of the height, which leaves the handle taller than the bar.
    bg.rectTransform().anchorMin = Vector2(0, 0.3f);
    bg.rectTransform().anchorMax = Vector2(1, 0.7f);
    bg.rectTransform().sizeDelta = Vector2(0);

    // The area is narrower than the root by one handle width. A 400x40 slider gets a 360 wide
    // area, inset by 20 on both sides.
    RectTransform& fillArea = NewElement("Fill Area", root.transform(), {-size.y, 0});
    fillArea.anchorMin = Vector2(0, 0.3f);
    fillArea.anchorMax = Vector2(1, 0.7f);
    Image& fill = CreatePanel("Fill", fillArea.transform(), {size.y, 0}, kButtonColor);
    // The fill is one handle width wider than its anchor span, which makes up for the inset of its
    // area.
    fill.rectTransform().sizeDelta = Vector2(size.y, 0);

    // The same inset leaves room for half a handle at either end, so a handle centred on the
    // area's edge still lies within the root.
    RectTransform& handleArea = NewElement("Handle Slide Area", root.transform(), {-size.y, 0});
    handleArea.anchorMin = Vector2(0);
    handleArea.anchorMax = Vector2(1);
    Image& handle = CreateImage("Handle", handleArea.transform(), {size.y, 0}, Sprites::Knob());
    // Both anchors share one x, so the width stays fixed at size.y while the height follows the
    // area.
    handle.rectTransform().anchorMin = Vector2(0, 0);
    handle.rectTransform().anchorMax = Vector2(0, 1);
    handle.rectTransform().sizeDelta = Vector2(size.y, 0);

    // The Slider works on these rectangles, so they are linked once their layout is in place.
    s.fillRect = fill.rectTransform();
    s.handleRect = handle.rectTransform();
    s.targetGraphic = handle;
    return s;
}

Slider& CreateBar(const std::string& name, Transform& parent, Vector2 size, Color fillColor)
{
    RectTransform& root = NewElement(name, parent, size);
    Slider& s = root.gameObject().AddComponent<Slider>();
    // The bar displays a value and takes no input, so it gets no handle, target graphic or
    // transition.
    s.interactable = false;
    s.transition = Selectable::Transition::None;
    // The border is 15% of the height up to 4 units: a height of 20 gives 3, and a height of 40
    // would give 6 but is held at 4.
    const float inset = std::min(size.y * 0.15f, 4.0f);
    CreatePanel("Background", root.transform(), {0, 0}, Color(0.05f, 0.05f, 0.08f, 0.8f))
        .rectTransform()
        .Stretch();
    RectTransform& fillArea = NewElement("Fill Area", root.transform(), {0, 0});
    fillArea.Stretch(inset);
    Image& fill = CreateImage("Fill", fillArea.transform(), {0, 0}, nullptr, fillColor);
    // Without a handle to allow for, the fill matches its anchor span exactly.
    fill.rectTransform().sizeDelta = Vector2(0);
    s.fillRect = fill.rectTransform();
    return s;
}

OnScreenStick& CreateStick(const std::string& name, Transform& parent, float diameter)
{
    Image& base = CreateImage(name, parent, {diameter, diameter}, Sprites::Ring(), Color(1, 1, 1, 0.55f));
    OnScreenStick& stick = base.gameObject().AddComponent<OnScreenStick>();
    Image& knob = CreateImage("Knob", base.transform(), {diameter * 0.42f, diameter * 0.42f}, Sprites::Knob(),
                              Color(1, 1, 1, 0.8f));
    // The knob leaves the pointer to the ring, which is the object that carries the stick.
    knob.raycastTarget = false;
    stick.knob = knob.rectTransform();
    // At the default diameter of 260 the knob is 109.2 wide and its range is 83.2.
    stick.movementRange = diameter * 0.32f;
    stick.targetGraphic = base;
    return stick;
}

OnScreenButton& CreateOnScreenButton(const std::string& name, Transform& parent,
                                     const std::string& buttonName, const std::string& label, float diameter)
{
    Image& img =
        CreateImage(name, parent, {diameter, diameter}, Sprites::Knob(), Color(0.1f, 0.12f, 0.16f, 0.6f));
    OnScreenButton& b = img.gameObject().AddComponent<OnScreenButton>();
    b.buttonName = buttonName;
    b.targetGraphic = img;
    // The default diameter of 150 gives a font size of 33.
    Label(img.transform(), "Text", label, diameter * 0.22f);
    return b;
}

OnScreenLookPad& CreateLookPad(const std::string& name, Transform& parent, Vector2 size)
{
    // Pointer raycasts test graphics, so the pad needs an image even though nothing of it is to be
    // seen.
    Image& img = CreateImage(name, parent, size, nullptr, Color::Clear());
    OnScreenLookPad& pad = img.gameObject().AddComponent<OnScreenLookPad>();
    pad.transition = Selectable::Transition::None;
    pad.targetGraphic = img;
    return pad;
}
} // namespace platform::DefaultControls
