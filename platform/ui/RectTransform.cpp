#include "platform/ui/RectTransform.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <vector>

namespace platform
{
RectTransform* RectTransform::ParentRect() const
{
    GameObject* parent = gameObject().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::RectIn(const Rect* parentRect) const
{
    Vector2 size = sizeDelta;
    if (parentRect) size += (anchorMax - anchorMin) * Vector2(parentRect->width, parentRect->height);
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::DriveIfRootCanvas() const
{
    // Only overlays are driven; asking the mode first spares world-space canvases the walk up.
    if (Canvas* c = GetComponent<Canvas>();
        c && c->renderMode == RenderMode::ScreenSpaceOverlay && c->IsRootCanvas())
        c->DriveRoot();
}

Rect RectTransform::rect() const
{
    DriveIfRootCanvas();
    if (RectTransform* parent = ParentRect())
    {
        const Rect pr = parent->rect();
        return RectIn(&pr);
    }
    return RectIn(nullptr);
}

RectTransform::Identity::Identity(const GameObject* g)
    : object(g), slot(g ? g->Slot() : 0), generation(g ? g->Generation() : 0)
{
}

bool RectTransform::Identity::Is(const GameObject* g) const
{
    if (object == g) return !g || (g->Slot() == slot && g->Generation() == generation);
    // Held as a Ref would be: a recorded object that died since reads as none.
    return !g && object && !detail::ResolveSlot(slot, generation);
}

void RectTransform::PlaceIn(const Rect& pr)
{
    const Vector2 pmin(pr.x, pr.y), psize(pr.width, pr.height);
    const Vector2 amin = pmin + anchorMin * psize;
    const Vector2 amax = pmin + anchorMax * psize;
    const Vector2 ref = amin + (amax - amin) * pivot;

    Transform& t = transform();
    const Vector3 lp = t.LocalPosition();
    // The Transform moved since the layout last wrote it (a tween, a direct position, a new
    // parent): keep that place, measured from the anchor reference it was moved against.
    const GameObject* parent = gameObject().Parent();
    const bool sameParent = m_synced && m_writtenParent.Is(parent);
    if (lp != m_writtenLocal || (m_synced && !sameParent))
        anchoredPosition = Vector2(lp) - (sameParent ? m_writtenRef : ref);
    const Vector3 want(ref + anchoredPosition, lp.z);
    if (want != lp) t.SetLocalPosition(want);
    m_writtenLocal = want;
    m_writtenRef = ref;
    m_writtenParent = Identity(parent);
    m_synced = true;
}

void RectTransform::NoteLayout(bool placed)
{
    m_notedAnchorMin = anchorMin;
    m_notedAnchorMax = anchorMax;
    m_notedPivot = pivot;
    m_notedAnchoredPosition = anchoredPosition;
    m_notedSizeDelta = sizeDelta;
    m_notedPlaced = placed;
}

bool RectTransform::AsNoted() const
{
    if (anchorMin != m_notedAnchorMin || anchorMax != m_notedAnchorMax || pivot != m_notedPivot ||
        anchoredPosition != m_notedAnchoredPosition || sizeDelta != m_notedSizeDelta)
        return false;
    // Moved from outside (a tween): the layout takes the new place into anchoredPosition.
    return !m_notedPlaced || transform().LocalPosition() == m_writtenLocal;
}

Rect RectTransform::SyncTransform()
{
    // Top down, each level placed in its parent's rect before it is driven and placed itself.
    RectTransform* parent = ParentRect();
    Rect pr;
    if (parent) pr = parent->SyncTransform();
    DriveIfRootCanvas();
    if (!parent) return RectIn(nullptr);
    PlaceIn(pr);
    return RectIn(&pr);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners()
{
    const Rect r = SyncTransform();
    const Matrix4& m = transform().LocalToWorldMatrix();
    auto w = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0, 1)); };
    return {w(r.x, r.y), w(r.x, r.YMax()), w(r.XMax(), r.YMax()), w(r.XMax(), r.y)};
}

Rect RectTransform::GetWorldRect()
{
    const auto c = GetWorldCorners();
    Vector2 lo(c[0]), hi(c[0]);
    for (const auto& p : c)
    {
        lo = glm::min(lo, Vector2(p));
        hi = glm::max(hi, Vector2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::Stretch(float inset)
{
    anchorMin = Vector2(0);
    anchorMax = Vector2(1);
    anchoredPosition = Vector2(0);
    sizeDelta = Vector2(-2 * inset);
    pivot = Vector2(0.5f);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const int i = axis == Axis::Horizontal ? 0 : 1;
    float parentSize = 0;
    if (RectTransform* parent = ParentRect())
    {
        const Rect pr = parent->rect();
        parentSize = i == 0 ? pr.width : pr.height;
    }
    sizeDelta[i] = size - (anchorMax[i] - anchorMin[i]) * parentSize;
}
} // namespace platform
