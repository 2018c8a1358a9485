/*
 * Turns mouse, touch and scripted clicks into pointer events on UI objects. Once per UIEvents
 * phase OnUIEvents brings the layout up to date, refreshes the state kept per pointer in
 * m_pointers, and passes each pointer to ProcessPointer. That casts a ray through RaycastAll,
 * takes the frontmost hit, and sends hover, press, drag and release events in that order. Scripted
 * clicks are queued by Click and performed last, through the same raycast and event path as real
 * ones.
 */
#include "platform/ui/EventSystem.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISystem.h"

#include <algorithm>

namespace platform
{
namespace
{
// A null target or one without the handler is skipped quietly, so callers can pass on whatever
// their lookup returned.
template <class I, class F> void Send(GameObject* target, F&& call)
{
    if (!target) return;
    if (I* h = ExecuteEvents::HandlerOn<I>(*target)) call(*h);
}

bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* g)
{
    for (; g; g = g->Parent())
        if (g == ancestor) return true;
    return false;
}
} // namespace

EventSystem::EventSystem()
{
    // Scripted input enters here; the handler queues the path and sends no events itself.
    Input::Script().SetClickHandler([this](std::string_view path) { return Click(path); });
}

EventSystem& EventSystem::current()
{
    return Engine::Get().System<EventSystem>();
}

std::vector<EventSystem::RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const
{
    std::vector<RaycastResult> hits;
    UISystem* ui = Engine::Get().FindSystem<UISystem>();
    if (!ui) return hits;
    const auto& runs = ui->Graphics();
    // A crowd of world-space canvases shares a camera or two: look the main camera up once and
    // cast each camera's ray once.
    UISystem::CameraLookup cameras;
    const Camera* rayCamera = nullptr;
    Ray ray = UI::PointerRay(screenPoint, nullptr);
    // Walking the draw order backwards puts the frontmost graphic first, and callers rely on that
    // when they take hits.front().
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        for (auto it = run->rbegin(); it != run->rend(); ++it)
        {
            Graphic* g = it->graphic.Get();
            Canvas* root = it->canvas.Get();
            if (!g || !root || !g->raycastTarget || !it->blocksRaycasts || !g->IsActiveAndEnabled()) continue;
            Camera* cam = root->renderMode == RenderMode::WorldSpace ? cameras.For(*root) : nullptr;
            // Without a camera there is no ray to cast at a world-space canvas, so its graphics
            // cannot be hit.
            if (root->renderMode == RenderMode::WorldSpace && !cam) continue;
            RectTransform& rt = g->rectTransform();
            const Rect r = rt.SyncTransform();
            // The ray is recast when the camera differs from the previous graphic's; a null camera
            // stands for overlay canvases.
            if (cam != rayCamera)
            {
                ray = UI::PointerRay(screenPoint, cam);
                rayCamera = cam;
            }
            Vector2 local;
            if (!UI::RayToLocalPoint(rt.transform(), ray, cam != nullptr, local)) continue;
            // The edges count as inside, so a point on the border shared by two rectangles hits
            // both.
            if (local.x < r.x || local.x > r.XMax() || local.y < r.y || local.y > r.YMax()) continue;
            if (!g->IsRaycastLocationValid(local)) continue;
            hits.push_back({Ref<GameObject>(g->gameObject()), Ref<Graphic>(g), Ref<Camera>(cam), local});
        }
    return hits;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const
{
    const PointerEventData* p = Pointer(pointerId);
    // Answers from the pointer's last processed raycast; an unknown pointer is over nothing.
    return p && static_cast<bool>(p->pointerCurrentRaycast);
}

const PointerEventData* EventSystem::Pointer(int pointerId) const
{
    auto it = m_pointers.find(pointerId);
    return it == m_pointers.end() ? nullptr : &it->second;
}

// True means the click was queued, not that it landed. The object may still be gone, off screen or
// covered when it is performed.
bool EventSystem::Click(std::string_view path)
{
    GameObject* g = GameObject::Find(path);
    if (!g || !g->ActiveInHierarchy()) return false;
    m_scriptedClicks.emplace_back(path);
    return true;
}

void EventSystem::OnUIEvents()
{
    // Layout comes first so that the raycasts below test this frame's rectangles.
    UISystem::Get().UpdateLayout();

    // Fingers that ended last frame, and fingers that vanished, are gone now.
    const int touches = Input::TouchCount();
    std::vector<int> present;
    for (int i = 0; i < touches; ++i)
        present.push_back(Input::GetTouch(i).fingerId);
    // A finger that ended stays in the map until the next frame, so it can still be queried after
    // its release. Negative ids are not fingers and are kept here.
    std::erase_if(m_pointers,
                  [&](const auto& kv)
                  {
                      return kv.first >= 0 &&
                             (std::find(m_ended.begin(), m_ended.end(), kv.first) != m_ended.end() ||
                              std::find(present.begin(), present.end(), kv.first) == present.end());
                  });
    m_ended.clear();

    // Fingers; the mouse only while no finger is on the screen.
    for (int i = 0; i < touches; ++i)
    {
        const Touch t = Input::GetTouch(i);
        auto [it, fresh] = m_pointers.try_emplace(t.fingerId);
        PointerEventData& e = it->second;
        e.pointerId = t.fingerId;
        // A new pointer has no earlier position, so its delta is zero instead of a jump from the
        // origin. A finger first seen at (500, 300) and then at (510, 300) gives (0, 0), then (10,
        // 0).
        e.delta = fresh ? Vector2(0) : t.position - e.position;
        e.position = t.position;
        const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        ProcessPointer(e, t.phase == TouchPhase::Began, ended, t.phase == TouchPhase::Canceled);
        if (ended) m_ended.push_back(t.fingerId);
    }

    // A captured mouse looks around; it points at nothing. A press it had on a widget is cancelled.
    if (Input::CursorLocked())
    {
        if (auto it = m_pointers.find(PointerEventData::kMouse); it != m_pointers.end())
        {
            // Released and canceled together end the press and any drag without a click.
            ProcessPointer(it->second, false, true, true);
            m_pointers.erase(it);
        }
    }
    else if (touches == 0)
    {
        auto [it, fresh] = m_pointers.try_emplace(PointerEventData::kMouse);
        PointerEventData& e = it->second;
        const Vector2 pos = Input::MousePosition();
        e.pointerId = PointerEventData::kMouse;
        e.delta = fresh ? Vector2(0) : pos - e.position;
        e.position = pos;
        ProcessPointer(e, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), false);
    }

    std::vector<std::string> clicks;
    // Swapping the queue out first means a click queued by a handler waits for the next run and
    // does not disturb this loop.
    clicks.swap(m_scriptedClicks);
    for (const auto& path : clicks)
        PerformScriptedClick(path);
}

void EventSystem::PerformScriptedClick(const std::string& path)
{
    // The path is looked up again because handlers run since it was queued may have removed or
    // deactivated the object.
    GameObject* target = GameObject::Find(path);
    if (!target || !target->ActiveInHierarchy())
    {
        Log::Warning("UI click '" + path + "': no active object there");
        return;
    }
    RectTransform* rt = target->GetComponent<RectTransform>();
    Canvas* canvas = target->GetComponentInParent<Canvas>();
    if (!rt || !canvas)
    {
        Log::Warning("UI click '" + path + "': not a UI element");
        return;
    }
    Canvas& root = canvas->RootCanvas();
    Vector2 screen;
    if (!UISystem::CentreOnScreen(root, *rt, screen))
    {
        Log::Warning("UI click '" + path + "': not on screen");
        return;
    }
    // The click lands where a finger would: whatever covers the element takes it instead.
    const auto hits = RaycastAll(screen);
    // Comparing click handlers lets a path name any part of a widget: for a button's "Text" child,
    // a hit on the label or on the panel leads to the same Button. Without a click handler, the
    // hit must be the target itself or something below it.
    GameObject* wanted = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
    if (!top || (wanted ? ExecuteEvents::GetEventHandler<IPointerClickHandler>(top) != wanted
                        : !IsAncestorOrSelf(target, top)))
    {
        Log::Warning("UI click '" + path + "': covered by " +
                     (top ? top->Name() : std::string("nothing that catches the pointer")));
        return;
    }
    // The event is local, so a scripted click leaves no entry in m_pointers. Press and release
    // share one position, so no drag can begin between them.
    PointerEventData e;
    e.pointerId = kScriptedPointer;
    e.position = screen;
    ProcessPointer(e, true, false, false);
    ProcessPointer(e, false, true, false);
}

// Moves the hover from the old object to the new one, telling just the objects whose state
// changes. Going from one button to another in the same panel, the first gets an exit and the
// second an enter, while the panel hears nothing. A null target sends exits all the way up.
void EventSystem::HandleHover(PointerEventData& e, GameObject* over)
{
    GameObject* old = e.pointerEnter.Get();
    if (old == over) return;
    GameObject* common = nullptr;
    for (GameObject* a = old; a && !common; a = a->Parent())
        if (IsAncestorOrSelf(a, over)) common = a;
    for (GameObject* o = old; o && o != common; o = o->Parent())
        Send<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    // Changed between the two loops, so exit handlers still see the old object and enter handlers
    // see the new one.
    e.pointerEnter = over;
    for (GameObject* o = over; o && o != common; o = o->Parent())
        Send<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

// Runs one pointer through one frame. The hit is found once at the start, so handlers that move or
// hide objects do not change what this frame's press or release refers to.
void EventSystem::ProcessPointer(PointerEventData& e, bool pressed, bool released, bool canceled)
{
    const auto hits = RaycastAll(e.position);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject.Get();
    e.pointerCurrentRaycast = hit;
    e.enterEventCamera = hits.empty() ? Ref<Camera>() : hits.front().camera;
    const bool mouse = e.pointerId == PointerEventData::kMouse;

    if (pressed)
    {
        e.eligibleForClick = true;
        e.dragging = false;
        e.useDragThreshold = true;
        e.delta = Vector2(0);
        e.pressPosition = e.position;
        // Fingers get no hover updates between press and release, so the enter events are sent
        // here, ahead of the down event.
        HandleHover(e, hit);
        GameObject* press = ExecuteEvents::GetEventHandler<IPointerDownHandler>(hit);
        Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
        // An object that handles clicks but not presses is still remembered, or its release could
        // not become a click.
        if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
        e.pointerPress = press;
        // The drag target is looked up separately, so a press on a button inside a draggable
        // parent can turn into a drag of that parent.
        GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
        e.pointerDrag = drag;
        // Sent before any movement is tested, so the handler can clear useDragThreshold and have
        // the drag begin at the first motion.
        Send<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h)
                                              { h.OnInitializePotentialDrag(e); });
    }
    else if (mouse)
        HandleHover(e, hit);

    // Drag while held (and on the release frame, so the last motion arrives).
    if (GameObject* drag = e.pointerDrag.Get(); drag && !pressed)
    {
        // With a threshold of 10, a move of (6, 8) has length 10 and begins the drag. The last
        // test keeps a still pointer from dragging when the threshold is zero or switched off.
        if (!e.dragging &&
            (!e.useDragThreshold || glm::length(e.position - e.pressPosition) >= pixelDragThreshold) &&
            e.position != e.pressPosition)
        {
            Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            e.dragging = true;
            // Another handler's drag ends this press as a click.
            if (GameObject* press = e.pointerPress.Get(); press && press != drag)
            {
                // The pressed object gets its up event now. Clearing pointerPress keeps the
                // release from sending a second one.
                Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                e.eligibleForClick = false;
                e.pointerPress = nullptr;
            }
        }
        // The target is read again because OnBeginDrag may have destroyed or replaced it.
        if (e.dragging && e.delta != Vector2(0))
            if (GameObject* d = e.pointerDrag.Get())
                Send<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(e); });
    }

    if (released)
    {
        GameObject* press = e.pointerPress.Get();
        Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
        // A click needs the release to lead to the same handler as the press, so sliding off a
        // button before letting go cancels it.
        if (press && press == clickHandler && e.eligibleForClick && !canceled)
            Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        // The drag ends after the up and click events, while e.dragging is still true for their
        // handlers.
        if (e.dragging)
            if (GameObject* d = e.pointerDrag.Get())
                Send<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
        e.pointerPress = nullptr;
        e.pointerDrag = nullptr;
        e.dragging = false;
        e.eligibleForClick = false;
        // A lifted finger is over nothing, while the mouse keeps hovering after its button goes
        // up.
        if (!mouse) HandleHover(e, nullptr);
    }
}
std::span<const Phase> EventSystem::Phases() const
{
    // Static storage keeps the returned span valid after the call.
    static constexpr Phase kPhases[] = {Phase::UIEvents};
    return kPhases;
}

void EventSystem::Run(Phase phase)
{
    switch (phase)
    {
    case Phase::UIEvents: OnUIEvents(); break;
    default: break;
    }
}
} // namespace platform
