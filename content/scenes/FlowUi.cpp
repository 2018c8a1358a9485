/*
 * Gives the splash, start screen and overlays a common look by wrapping the platform's UI controls
 * in a few ready-made layouts. Each function creates or adjusts one control and returns it by
 * reference, so callers can go on changing it. The only moving part is Spinner, which
 * LoadingSpinner attaches to a partly filled ring.
 */
#include "content/scenes/FlowUi.h"

#include "content/audio/Sounds.h"
#include "flow/PlaySfx.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

#include <cmath>

namespace content::flowui
{
using namespace platform;

RectTransform& Pin(RectTransform& rt, Vector2 anchor, Vector2 offset)
{
    // With the pivot equal to the anchor, matching corners are lined up: at {0, 1} an offset of
    // {60, -120} puts the top left corner 60 right of and 120 below the parent's.
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = offset;
    return rt;
}

Canvas& OverlayCanvas(const std::string& name, int sortingOrder, Transform* parent)
{
    Canvas& canvas = DefaultControls::CreateCanvas(name, kReference, 0.5f, sortingOrder);
    if (parent) canvas.transform().SetParent(parent, false);
    return canvas;
}

Image& FullScreen(const std::string& name, Transform& parent, Color color)
{
    Image& image = DefaultControls::CreateImage(name, parent, {0, 0}, nullptr, color);
    image.rectTransform().Stretch();
    return image;
}

Button& SoundButton(const std::string& name, Transform& parent, const std::string& label, Vector2 size,
                    Object* owner, std::function<void()> onClick)
{
    Button& button = DefaultControls::CreateButton(name, parent, label, size);
    button.onClick.AddListener(owner, std::move(onClick));
    game::PlaySfx& sfx = button.gameObject().AddComponent<game::PlaySfx>();
    sfx.audioClip = sounds::Get("ui_click");
    sfx.volume = 0.8f;
    return button;
}

Image& LoadingSpinner(Transform& parent, float diameter, Vector2 anchor, Vector2 offset)
{
    Image& spinner =
        DefaultControls::CreateImage("Spinner", parent, {diameter, diameter}, Sprites::Ring(), kGold);
    spinner.type = Image::Type::Filled;
    // Three tenths of the ring is drawn; a full one would show no movement when turned.
    spinner.fillAmount = 0.3f;
    spinner.raycastTarget = false;
    spinner.gameObject().AddComponent<Spinner>();
    // Centred pivot: it turns on the spot.
    RectTransform& rt = spinner.rectTransform();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = offset;
    return spinner;
}

void Spinner::Update()
{
    // The angle comes from the clock, not from a running sum, so no error adds up. At 2 s and -270
    // degrees per second, -540 wraps to -180, and only then is it narrowed to float.
    transform().SetLocalRotation(
        math::Euler(0, 0, static_cast<float>(std::fmod(Time::UnscaledTime() * speed, 360.0))));
}
} // namespace content::flowui
