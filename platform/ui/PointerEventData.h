#pragma once
// One pointer's event (mouse or finger) and the handler interfaces components implement to get it.
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Math.h"

namespace platform
{
class Camera;

struct PointerEventData
{
    /// The mouse's left button.
    static constexpr int kMouse = -1;
    /// kMouse, or a finger's id (0 and up).
    int pointerId = kMouse;
    /// [Units: px] screen, origin bottom-left, +Y up.
    Vector2 position{0};
    /// Motion since the last event. [Units: px]
    Vector2 delta{0};
    Vector2 pressPosition{0};
    /// Topmost raycast-target graphic's object under the pointer now.
    Ref<GameObject> pointerCurrentRaycast;
    /// Camera that sees the hit graphic when it sits on a world-space canvas; empty for overlays.
    Ref<Camera> enterEventCamera;
    /// The object that took the press (down or click handler), while the pointer is down.
    Ref<GameObject> pointerPress;
    /// The object that takes drags, while the pointer is down.
    Ref<GameObject> pointerDrag;
    /// The object the pointer is over (hover), for enter and exit.
    Ref<GameObject> pointerEnter;
    bool dragging = false;
    /// Still a click when released (no drag by another handler took over).
    bool eligibleForClick = false;
    /// Drags start only after the pointer moved EventSystem::pixelDragThreshold; a drag handler
    /// may clear it at press time to follow the pointer from the first pixel.
    bool useDragThreshold = true;
};

class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
/// Down and up on the same handler.
class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler
{
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler
{
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
/// At press time, on the object that will take the drags.
class IInitializePotentialDragHandler
{
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler
{
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
/// Every frame the pointer moves while it drags this handler.
class IDragHandler
{
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler
{
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

namespace ExecuteEvents
{
/// First active and enabled component on `g` implementing I, or nullptr.
template <class I> I* HandlerOn(const GameObject& g)
{
    for (size_t i = 0; i < g.ComponentCount(); ++i)
    {
        Component& c = g.ComponentAt(i);
        if (!c.IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<I*>(&c)) return h;
    }
    return nullptr;
}
/// `g` or its nearest ancestor with a handler for I, or nullptr.
template <class I> GameObject* GetEventHandler(GameObject* g)
{
    for (; g; g = g->Parent())
        if (HandlerOn<I>(*g)) return g;
    return nullptr;
}
} // namespace ExecuteEvents
} // namespace platform
