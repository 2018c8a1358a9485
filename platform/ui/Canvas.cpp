/*
 * Finds a canvas's root by walking up the hierarchy, fits an overlay canvas to the screen, and
 * keeps the UISystem's list in step with enabling and disabling. DriveRoot takes the scale from an
 * enabled CanvasScaler on the same object before it sizes the rectangle.
 */
#include "platform/ui/Canvas.h"

#include "platform/runtime/Application.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace platform
{
bool Canvas::IsRootCanvas() const
{
    for (GameObject* g = gameObject().Parent(); g; g = g->Parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

Canvas& Canvas::RootCanvas()
{
    // The walk does not stop at the first canvas found, so the last one kept is the topmost.
    Canvas* root = this;
    for (GameObject* g = gameObject().Parent(); g; g = g->Parent())
        if (Canvas* c = g->GetComponent<Canvas>()) root = c;
    return *root;
}

void Canvas::DriveRoot()
{
    if (renderMode != RenderMode::ScreenSpaceOverlay) return;
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    if (CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
        scaleFactor = scaler->ScaleFor(screen);
    // The floor keeps the division below finite when the scale is zero or negative.
    const float s = std::max(scaleFactor, 1e-4f);
    rt->anchorMin = rt->anchorMax = Vector2(0);
    rt->pivot = Vector2(0.5f);
    rt->anchoredPosition = Vector2(0);
    // A 1920x1080 screen at scale 2 gives a 960x540 rectangle, and the Transform's scale of 2
    // brings it back to full size.
    rt->sizeDelta = screen / s;

    Transform& t = transform();
    const Vector3 centre(screen * 0.5f, 0);
    if (t.Position() != centre) t.SetPosition(centre);
    if (t.Rotation() != math::Identity()) t.SetRotation(math::Identity());
    if (t.LocalScale() != Vector3(s)) t.SetLocalScale(Vector3(s));
}

void Canvas::Awake()
{
    // The layout needs a rectangle, so a canvas added to a bare object brings its own.
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable()
{
    Engine::Get().System<UISystem>().RegisterCanvas(*this);
}

void Canvas::OnDisable()
{
    if (UISystem* ui = Engine::Get().FindSystem<UISystem>()) ui->UnregisterCanvas(*this);
}
} // namespace platform
