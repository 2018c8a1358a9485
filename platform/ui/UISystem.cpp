#include "platform/ui/UISystem.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace platform
{
struct LayoutState
{
    CanvasGroup::State group;
    // The layout starts at the root canvas; a rect above it still counts in its rect() (an odd
    // tree), and then the graphics' own rects are asked for when drawn.
    bool rectsAsReported = true;
};

namespace
{
/// Calls `fn` on each active T of `g` in component order. `first` is what GetComponent<T> found:
/// the components before it are no T or are being destroyed, and those are never active, so the
/// walk starts at `first` without touching the components before it.
template <class T, class F> void ForEachFrom(GameObject& g, T& first, F&& fn)
{
    const Component* start = &first;
    size_t i = 0;
    while (i < g.ComponentCount() && &g.ComponentAt(i) != start)
        ++i;
    for (; i < g.ComponentCount(); ++i)
    {
        Component& c = g.ComponentAt(i);
        if (!c.IsActiveAndEnabled()) continue;
        if (T* t = &c == start ? &first : dynamic_cast<T*>(&c)) fn(*t);
    }
}

// What the hierarchy watch tells the layouts. Objects a layout walked through: a change there
// lays their canvases out again. Objects above a canvas: whether it is a root, the groups above
// it and its parent's rect hang on them, which the hierarchy rarely changes, so a change there
// looks at every canvas again.
enum : uint8_t
{
    kInLayout = 1,
    kAboveCanvas = 2
};
uint64_t s_ancestry = 0;

/// Canvas::IsRootCanvas, watching the ancestors on the way: what they carry and where they hang
/// decides it, and the groups above a root fade it.
bool WatchedIsRoot(const Canvas& c)
{
    bool root = true;
    for (const GameObject* g = c.gameObject().Parent(); g; g = g->Parent())
    {
        g->Watch(kAboveCanvas);
        if (root && g->GetComponent<Canvas>()) root = false;
    }
    return root;
}

/// m * v as glm computes it (column products summed pairwise in the same order), four lanes at a
/// time: each lane rounds exactly as the scalar code does, so the results are the same bits.
Vector4 Times(const Matrix4& m, const Vector4& v)
{
    using Lanes = float __attribute__((vector_size(16)));
    Lanes c[4];
    std::memcpy(c, &m, sizeof c);
    const Lanes r = (c[0] * v.x + c[1] * v.y) + (c[2] * v.z + c[3] * v.w);
    Vector4 out;
    std::memcpy(&out, &r, sizeof out);
    return out;
}
} // namespace

// Systems come up together here, outside any frame phase: adding one while the engine walks its
// systems would disturb that walk.
UISystem::UISystem()
{
    GameObject::SetWatchHook(&OnWatchedChange);
    Engine::Get().System<EventSystem>();
}

UISystem& UISystem::Get()
{
    return Engine::Get().System<UISystem>();
}

void UISystem::OnWatchedChange(const GameObject& g, GameObject::Change what)
{
    const uint8_t marks = g.Watched();
    // Below an ancestor only the child on the way to a canvas matters, and that child's activity
    // reaches the layouts through the canvas's registration.
    if ((marks & kAboveCanvas) && what != GameObject::Change::ChildActive) ++s_ancestry;
    if (!(marks & kInLayout)) return;
    for (const GameObject* o = &g; o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) c->m_relayout = true;
}

void UISystem::RegisterCanvas(Canvas& c)
{
    // The runs of the last layout point into the records' entries, which growing the records (a
    // canvas registered while pointer events run) must move, not copy.
    static_assert(std::is_nothrow_move_constructible_v<CanvasRecord>);
    for (const auto& r : m_canvases)
        if (r.canvas.Get() == &c) return;
    m_canvases.emplace_back().canvas = c;
}

void UISystem::UnregisterCanvas(Canvas& c)
{
    // Dropped at the next layout: until then the graphics of the last one are read from its record.
    for (CanvasRecord& r : m_canvases)
        if (r.canvas.Get() == &c) r.canvas = nullptr;
}

Camera* UISystem::CameraFor(const Canvas& canvas)
{
    return CameraLookup().For(canvas);
}

Camera* UISystem::CameraLookup::For(const Canvas& canvas)
{
    if (Camera* c = canvas.worldCamera.Get()) return c;
    if (!m_looked) m_main = Camera::Main();
    m_looked = true;
    return m_main;
}

Camera* UISystem::EventCameraFor(const Component& c)
{
    Canvas* canvas = c.GetComponentInParent<Canvas>();
    if (!canvas) return nullptr;
    Canvas& root = canvas->RootCanvas();
    return root.renderMode == RenderMode::WorldSpace ? CameraFor(root) : nullptr;
}

bool UISystem::CentreOnScreen(const Canvas& root, RectTransform& rt, Vector2& screen)
{
    const Rect r = rt.SyncTransform();
    return LocalToScreen(root, rt.transform().LocalToWorldMatrix(), {r.x + r.width * 0.5f, r.y + r.height * 0.5f},
                         screen);
}

bool UISystem::LocalToScreen(const Canvas& root, const Matrix4& m, Vector2 local, Vector2& screen)
{
    const Vector3 world(m * Vector4(local, 0, 1));
    if (root.renderMode == RenderMode::ScreenSpaceOverlay)
    {
        screen = Vector2(world);
        return true;
    }
    Camera* cam = CameraFor(root);
    if (!cam) return false;
    const Vector3 p = cam->WorldToScreenPoint(world);
    screen = Vector2(p);
    return p.z > cam->NearClip();
}

bool UISystem::Layout::Current() const
{
    // Checked first: while the hierarchy stands, every pointer kept here is alive (a destruction
    // begins by telling the watch).
    if (ancestry != s_ancestry) return false;
    for (const RectTransform* rt : rects)
        if (!rt->AsNoted()) return false;
    for (const GroupInputs& g : groups)
        if (g.group->alpha != g.alpha || g.group->interactable != g.interactable ||
            g.group->blocksRaycasts != g.blocksRaycasts || g.group->ignoreParentGroups != g.ignoreParentGroups)
            return false;
    return true;
}

void UISystem::UpdateLayout()
{
    std::erase_if(m_canvases, [](const CanvasRecord& r) { return !r.canvas; });
    // World-space canvases first, far to near from their camera; then overlays by sorting order.
    // The keys are taken once per frame: the camera lookup is too dear for every comparison.
    struct Key
    {
        CanvasRecord* record;
        bool world;
        float depth;
    };
    std::vector<Key> roots;
    CameraLookup cameras;
    for (CanvasRecord& r : m_canvases)
    {
        Canvas* c = r.canvas.Get();
        if (!c->IsActiveAndEnabled()) continue;
        // Whether a canvas is a root changes only with the hierarchy.
        if (r.rootAncestry != s_ancestry)
        {
            r.root = WatchedIsRoot(*c);
            r.rootAncestry = s_ancestry;
        }
        if (!r.root) continue;
        const bool world = c->renderMode == RenderMode::WorldSpace;
        float depth = 0;
        if (world)
            if (Camera* cam = cameras.For(*c))
                depth = glm::length(c->transform().Position() - cam->transform().Position());
        roots.push_back({&r, world, depth});
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Key& a, const Key& b)
                     {
                         if (a.world != b.world) return a.world;
                         if (a.world) return a.depth > b.depth;
                         return a.record->canvas->sortingOrder < b.record->canvas->sortingOrder;
                     });

    m_runs.clear();
    for (const Key& key : roots)
    {
        Canvas& root = *key.record->canvas.Get();
        root.DriveRoot();
        Layout& layout = key.record->layout;
        if (root.m_relayout || !layout.Current())
        {
            root.m_relayout = false;
            Lay(root, layout);
        }
        m_runs.emplace_back(layout.entries);
    }
}

void UISystem::Lay(Canvas& root, Layout& layout)
{
    layout.entries.clear();
    layout.rects.clear();
    layout.groups.clear();
    layout.ancestry = s_ancestry;
    LayoutState state;
    // Groups above the canvas still fade it.
    if (GameObject* parent = root.gameObject().Parent())
    {
        std::vector<const CanvasGroup*> above;
        state.group = CanvasGroup::Evaluate(*parent, &above);
        for (const CanvasGroup* g : above)
            layout.groups.push_back({g, g->alpha, g->interactable, g->blocksRaycasts, g->ignoreParentGroups});
    }
    if (RectTransform* rt = root.GetComponent<RectTransform>()) state.rectsAsReported = !rt->ParentRect();
    Collect(root.gameObject(), nullptr, state, root, layout);
}

void UISystem::Collect(GameObject& g, const Rect* parentRect, LayoutState state, Canvas& root, Layout& layout)
{
    g.Watch(kInLayout);
    RectTransform* rt = g.GetComponent<RectTransform>();
    Rect own;
    const Rect* childParent = nullptr;
    if (rt)
    {
        if (parentRect) rt->PlaceIn(*parentRect);
        own = rt->RectIn(parentRect);
        childParent = &own;
        rt->NoteLayout(parentRect != nullptr);
        layout.rects.push_back(rt);
    }
    // The kept lookups answer "none here" for most objects without a cast per component.
    if (auto* first = g.GetComponent<CanvasGroup>())
        ForEachFrom<CanvasGroup>(g, *first,
                                 [&](CanvasGroup& group)
                                 {
                                     state.group = CanvasGroup::Combine(state.group, group);
                                     layout.groups.push_back({&group, group.alpha, group.interactable,
                                                              group.blocksRaycasts, group.ignoreParentGroups});
                                 });
    if (auto* first = g.GetComponent<Graphic>())
        ForEachFrom<Graphic>(g, *first,
                             [&](Graphic& graphic)
                             {
                                 layout.entries.push_back({Ref<Graphic>(graphic), Ref<Canvas>(root),
                                                           state.group.alpha, state.group.blocksRaycasts,
                                                           rt && state.rectsAsReported, own});
                             });
    for (size_t i = 0; i < g.ChildCount(); ++i)
    {
        GameObject& child = g.Child(i);
        if (!child.ActiveSelf() || child.Destroying()) continue;
        Collect(child, childParent, state, root, layout);
    }
}

UISystem::CanvasView UISystem::ViewOf(Canvas& root, CameraLookup& cameras, const CanvasView& last)
{
    CanvasView v;
    v.root = &root;
    v.ppu = std::max(root.scaleFactor, 1e-3f);
    v.overlay = root.renderMode == RenderMode::ScreenSpaceOverlay;
    if (v.overlay) return v;
    v.cam = cameras.For(root);
    if (!v.cam) return v;
    // A crowd's canvases share one camera: its matrices are taken once, not once per canvas.
    if (v.cam == last.cam)
    {
        v.view = last.view;
        v.proj = last.proj;
        v.pixels = last.pixels;
        v.nearClip = last.nearClip;
        return v;
    }
    v.view = v.cam->RenderViewMatrix();
    v.proj = v.cam->ProjectionMatrix();
    v.pixels = Vector2(static_cast<float>(v.cam->PixelWidth()), static_cast<float>(v.cam->PixelHeight()));
    v.nearClip = v.cam->NearClip();
    return v;
}

void UISystem::AppendGraphic(const Entry& e, Graphic& graphic, const CanvasView& view, UIDrawList& out)
{
    const float ppu = view.ppu;
    const float alpha = e.alpha;
    m_local.clear();
    if (e.hasRect)
        graphic.PopulateMesh(m_local, e.rect, ppu);
    else
        graphic.PopulateMesh(m_local, ppu);
    if (m_local.empty()) return;

    // Shadows and outlines: tinted, offset copies beneath the graphic.
    std::vector<UIQuad>* quads = &m_local;
    GameObject& owner = graphic.gameObject();
    if (owner.GetComponent<Shadow>())
    {
        m_shadowed.clear();
        for (Shadow* s : owner.GetComponents<Shadow>())
        {
            if (!s->IsActiveAndEnabled()) continue;
            for (int k = 0; k < s->Copies(); ++k)
                for (UIQuad q : m_local)
                {
                    for (Vertex2D& v : q.v)
                    {
                        v.position += s->CopyOffset(k);
                        v.color = {s->effectColor.r, s->effectColor.g, s->effectColor.b,
                                   s->effectColor.a * v.color.a};
                    }
                    m_shadowed.push_back(std::move(q));
                }
        }
        m_shadowed.insert(m_shadowed.end(), m_local.begin(), m_local.end());
        quads = &m_shadowed;
    }

    // World-space canvases follow the drawn (interpolated) poses of what they hang on and of the camera.
    const bool overlay = view.overlay;
    const Matrix4 m = overlay ? graphic.transform().LocalToWorldMatrix() : graphic.transform().RenderMatrix();
    // Glyphs stay on whole pixels when the canvas draws them at their raster size, unrotated.
    const bool snap = overlay && graphic.PixelSnap() && std::abs(m[0][0] - ppu) < 1e-3f * ppu &&
                      std::abs(m[1][1] - ppu) < 1e-3f * ppu && std::abs(m[0][1]) < 1e-5f &&
                      std::abs(m[1][0]) < 1e-5f;
    for (UIQuad& q : *quads)
    {
        bool visible = true;
        for (Vertex2D& v : q.v)
        {
            const Vector4 world = Times(m, Vector4(v.position, 0, 1));
            if (overlay)
                v.position = Vector2(world);
            else
            {
                const Vector4 eye = Times(view.view, world);
                const Vector4 clip = Times(view.proj, eye);
                // GL eye space looks down -Z: in front means a negative z past the near plane.
                if (-eye.z <= view.nearClip || clip.w <= 0)
                    visible = false;
                else
                {
                    v.position = (Vector2(clip) / clip.w * 0.5f + 0.5f) * view.pixels;
                    v.depth = clip.z / clip.w * 0.5f + 0.5f;
                }
            }
            v.color.a *= alpha;
        }
        if (!visible) continue;
        if (snap)
        {
            const Vector2 offset = glm::round(q.v[0].position) - q.v[0].position;
            for (Vertex2D& v : q.v)
                v.position += offset;
        }
        out.Add(std::move(q));
    }
}

void UISystem::AppendEntries(UIDrawList& out)
{
    // Each run is one root canvas: its view is taken once.
    CameraLookup cameras;
    CanvasView view;
    for (std::span<const Entry> run : m_runs)
        for (const Entry& e : run)
        {
            Graphic* graphic = e.graphic.Get();
            Canvas* root = e.canvas.Get();
            if (!graphic || !root || e.alpha <= 0.001f) continue;
            if (view.root != root) view = ViewOf(*root, cameras, view);
            // A world-space canvas with no camera to project it draws nothing: build no mesh for it.
            if (!view.overlay && !view.cam) continue;
            AppendGraphic(e, *graphic, view, out);
        }
}

void UISystem::BuildDrawList(UIDrawList& out)
{
    out.Clear();
    const uint32_t generation = Font::AtlasGeneration();
    AppendEntries(out);
    // A full glyph atlas was reset while building: earlier labels point at old glyphs.
    if (generation != Font::AtlasGeneration())
    {
        out.Clear();
        AppendEntries(out);
    }
}

void UISystem::OnRender()
{
    UpdateLayout();
    BuildDrawList(m_frame);
    Font::FlushAtlas();
    m_frame.Submit();
}
std::span<const Phase> UISystem::Phases() const
{
    static constexpr Phase kPhases[] = {Phase::UILayout};
    return kPhases;
}

void UISystem::Run(Phase phase)
{
    switch (phase)
    {
    case Phase::UILayout: OnRender(); break;
    default: break;
    }
}
} // namespace platform
