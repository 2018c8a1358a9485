/*
 * Keeps one entry per registered marker and, in the Hud phase, moves each marker's indicator to
 * where its target projects on the screen. A pass drops entries whose element is gone, finds the
 * main camera and a container, then places the entries one by one. An indicator is built when
 * first needed and again when the container has changed. Placement finds the parts by their child
 * names, so the names given when building must match those looked up later.
 */
#include "platform/hud/HUDNavigationSystem.h"

#include "platform/hud/HUDNavigationCanvas.h"
#include "platform/hud/HUDNavigationElement.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace platform
{
HUDNavigationSystem::HUDNavigationSystem()
{
    UISystem::Get();
}

HUDNavigationSystem& HUDNavigationSystem::Get()
{
    return Engine::Get().System<HUDNavigationSystem>();
}

void HUDNavigationSystem::Register(HUDNavigationElement& e)
{
    // A second registration is ignored, which keeps one indicator per element. The indicator stays
    // empty until the first placement.
    for (const Entry& x : m_entries)
        if (x.element.Get() == &e) return;
    m_entries.push_back({Ref<HUDNavigationElement>(e), {}});
}

void HUDNavigationSystem::Unregister(HUDNavigationElement& e)
{
    std::erase_if(m_entries,
                  [&](Entry& x)
                  {
                      // Entries whose element has already gone are cleared in the same sweep,
                      // indicator included.
                      if (x.element && x.element.Get() != &e) return false;
                      if (GameObject* g = x.indicator.Get()) Destroy(g);
                      return true;
                  });
}

GameObject* HUDNavigationSystem::IndicatorOf(const HUDNavigationElement& e) const
{
    for (const Entry& x : m_entries)
        if (x.element.Get() == &e)
        {
            GameObject* g = x.indicator.Get();
            // Only the indicator's own active flag counts; a hidden parent does not make this
            // null.
            return g && g->ActiveSelf() ? g : nullptr;
        }
    return nullptr;
}

RectTransform* HUDNavigationSystem::Container()
{
    // Looked up on each pass, so a marked element that appears later takes over from the system's
    // own canvas. It counts only with a RectTransform that sits under a Canvas.
    if (auto* marked = FindObjectOfType<HUDNavigationCanvas>())
        if (auto* rt = marked->GetComponent<RectTransform>(); rt && rt->GetComponentInParent<Canvas>())
            return rt;
    if (RectTransform* own = m_ownContainer.Get()) return own;
    Canvas& c = DefaultControls::CreateCanvas("HUD Navigation", {1920, 1080}, 0.5f, -10);
    m_ownContainer = c.GetComponent<RectTransform>();
    return m_ownContainer.Get();
}

GameObject& HUDNavigationSystem::BuildIndicator(HUDNavigationElement& e, RectTransform& container)
{
    // Sizes, sprite and colour are read when the indicator is built. With iconSize 56 the arrow is
    // 30.8 wide, and the text is 22.4 high with its centre 44.8 below the icon's.
    const float size = e.iconSize;
    RectTransform& root =
        DefaultControls::CreateRect(e.gameObject().Name() + " Marker", container.transform(), {size, size});
    root.anchorMin = root.anchorMax = Vector2(0);
    Image& icon = DefaultControls::CreateImage("Icon", root.transform(), {size, size},
                                               e.icon ? e.icon : Sprites::Marker(), e.iconColor);
    icon.preserveAspect = true;
    Image& arrow = DefaultControls::CreateImage("Arrow", root.transform(), {size * 0.55f, size * 0.55f},
                                                Sprites::Arrow(), e.iconColor);
    Text& distance =
        DefaultControls::CreateText("Distance", root.transform(), "", size * 0.4f, {size * 3, size * 0.6f});
    distance.rectTransform().anchoredPosition = Vector2(0, -size * 0.8f);
    // Markers never take touches from the controls under them.
    icon.raycastTarget = arrow.raycastTarget = distance.raycastTarget = false;
    return root.gameObject();
}

void HUDNavigationSystem::Place(Entry& entry, Camera& camera, RectTransform& container)
{
    HUDNavigationElement& e = *entry.element;
    GameObject* indicator = entry.indicator.Get();
    // The container has changed since the last pass, so the indicator is rebuilt under the new
    // one.
    if (indicator && indicator->Parent() != &container.gameObject())
    {
        Destroy(indicator);
        indicator = nullptr;
    }
    if (!indicator)
    {
        indicator = &BuildIndicator(e, container);
        entry.indicator = indicator;
    }

    Canvas* canvas = container.GetComponentInParent<Canvas>();
    const float scale = canvas ? std::max(canvas->RootCanvas().scaleFactor, 1e-3f) : 1.0f;
    const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    const HUDNavigationCanvas* settings = container.GetComponent<HUDNavigationCanvas>();
    // Canvas units become pixels here. The cap at 45% of the shorter side keeps the area inside
    // the margins from vanishing: on a screen 100 px high the margin is at most 45, leaving 5 px
    // either side of the centre.
    const float margin =
        std::min((settings ? settings->edgeMargin : 70.0f) * scale, std::min(screen.x, screen.y) * 0.45f);

    const Vector3 target = e.TargetPosition();
    const Vector3 p = camera.WorldToScreenPoint(target);
    const bool behind = p.z <= 0;
    const Vector2 centre = screen * 0.5f;
    const Vector2 half = centre - Vector2(margin);
    Vector2 pos(p);
    // Tested against the whole screen, not the margin: a target inside the margin strip is moved
    // inward but gets no arrow.
    const bool onScreen = !behind && pos.x >= 0 && pos.y >= 0 && pos.x <= screen.x && pos.y <= screen.y;
    if (!onScreen && !e.showOffscreenIndicator)
    {
        indicator->SetActive(false);
        return;
    }
    indicator->SetActive(true);
    Vector2 dir(0);
    if (onScreen)
        pos = glm::clamp(pos, Vector2(margin), screen - Vector2(margin));
    else
    {
        // Toward the target from the screen's centre (mirrored when it is behind the camera),
        // pushed out to the margin.
        dir = pos - centre;
        if (behind) dir = -dir;
        // A target almost exactly on the view axis gives no direction; down is chosen so that the
        // normalize below never sees a zero vector.
        if (glm::length(dir) < 1e-3f) dir = Vector2(0, -1);
        // The smaller factor is the side reached first. At 1920x1080 with margin 70, half is (890,
        // 470); dir (1500, 300) gives 0.593 and 1.567, so the marker lands at about (1850, 718).
        // The 1e9 rules out an axis with no movement.
        const float t = std::min(std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e9f,
                                 std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e9f);
        pos = centre + dir * t;
    }
    // Pixels are used directly as world coordinates, which holds for an overlay canvas.
    indicator->transform().SetPosition(Vector3(pos, 0));

    if (Transform* arrow = indicator->transform().Find("Arrow"))
    {
        arrow->gameObject().SetActive(!onScreen);
        if (!onScreen)
        {
            const Vector2 d = glm::normalize(dir);
            arrow->SetLocalPosition(Vector3(d * (e.iconSize * 0.85f), 0));
            // The angle is measured from straight up, so the sprite is taken to point up: d (0, 1)
            // gives 0 degrees and d (1, 0) gives -90.
            arrow->SetLocalRotation(math::AngleAxis(std::atan2(-d.x, d.y) * math::Rad2Deg, math::Forward()));
        }
    }
    if (Transform* label = indicator->transform().Find("Distance"))
    {
        label->gameObject().SetActive(e.showDistance);
        const Transform* from = settings && settings->player ? settings->player.Get() : &camera.transform();
        if (Text* t = label->GetComponent<Text>())
            t->text = std::to_string(std::lround(glm::length(target - from->Position()))) + " m";
    }
}

void HUDNavigationSystem::OnPostLateUpdate()
{
    std::erase_if(m_entries, [](const Entry& x) { return !x.element; });
    if (m_entries.empty()) return;
    Camera* camera = Camera::Main();
    // Container() may create a canvas, so it is asked only when there is a camera to place markers
    // with.
    RectTransform* container = camera ? Container() : nullptr;
    for (Entry& x : m_entries)
    {
        if (!camera || !container)
        {
            // Hidden rather than destroyed, so the same indicators come back with the camera.
            if (GameObject* g = x.indicator.Get()) g->SetActive(false);
            continue;
        }
        Place(x, *camera, *container);
    }
}
std::span<const Phase> HUDNavigationSystem::Phases() const
{
    // Static, because the returned span only points at the array.
    static constexpr Phase kPhases[] = {Phase::Hud};
    return kPhases;
}

void HUDNavigationSystem::Run(Phase phase)
{
    switch (phase)
    {
    case Phase::Hud: OnPostLateUpdate(); break;
    default: break;
    }
}
} // namespace platform
