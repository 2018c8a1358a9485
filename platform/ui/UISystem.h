#pragma once
// Lays the canvases out, orders their graphics and draws them on the 2D layer after the 3D image.
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/DrawList.h"

#include <span>
#include <vector>

namespace platform
{
class Camera;
class Canvas;
class CanvasGroup;
class Graphic;
class RectTransform;
struct LayoutState;

/// Drawing order: world-space canvases (far to near), then overlays by sortingOrder (equal
/// orders in enable order), each canvas's graphics in hierarchy order. The pointer hits in the
/// reverse order.
class UISystem final : public EngineSystem
{
public:
    /// Lays out and draws in the UILayout phase, before the Render phase collects the frame.
    /// Brings the pointer routing (EventSystem) up with it.
    UISystem();
    static UISystem& Get();
    std::span<const Phase> Phases() const override;
    void Run(Phase phase) override;

    /// A graphic as this frame's layout found it.
    struct Entry
    {
        Ref<Graphic> graphic;
        Ref<Canvas> canvas; // root canvas
        float alpha = 1;    // canvas-group alpha
        bool blocksRaycasts = true;
        /// Its rect as the layout placed it, when that is the rect its RectTransform reports.
        bool hasRect = false;
        Rect rect;
    };

    void RegisterCanvas(Canvas& c);
    void UnregisterCanvas(Canvas& c);

    /// Places every element of every enabled root canvas and collects the graphics in order. A
    /// canvas whose tree, rects and groups are as at its last layout keeps that layout.
    void UpdateLayout();
    /// The graphics of the last UpdateLayout, back to front: one run per root canvas, each the
    /// canvas's kept layout (valid until the next UpdateLayout).
    const std::vector<std::span<const Entry>>& Graphics() const { return m_runs; }
    /// Builds the quads of the last layout in screen pixels.
    void BuildDrawList(UIDrawList& out);

    /// The camera that projects a world-space canvas (its own, else the main camera).
    static Camera* CameraFor(const Canvas& canvas);
    /// CameraFor across many canvases in one pass: the main camera is looked up once.
    class CameraLookup
    {
    public:
        Camera* For(const Canvas& canvas);

    private:
        Camera* m_main = nullptr;
        bool m_looked = false;
    };
    /// The camera pointer events on `c`'s canvas are seen through: nullptr on overlay canvases.
    static Camera* EventCameraFor(const Component& c);
    /// Where a graphic's local point lands on the screen; false behind a world-space camera.
    static bool LocalToScreen(const Canvas& rootCanvas, const Matrix4& localToWorld, Vector2 local,
                              Vector2& screen);
    /// Where a finger would tap an element: its rect's centre on the screen (its transform synced
    /// first); false behind a world-space camera.
    static bool CentreOnScreen(const Canvas& rootCanvas, RectTransform& rt, Vector2& screen);

    void OnRender();

private:
    /// A root canvas's layout and what it was computed from, kept while none of that changes: the
    /// hierarchy (told through GameObject's watch), the rect fields and the groups' fields. Its
    /// world pose is not among them: moving a world-space canvas needs no new layout.
    /// An ancestry count never reached: what was kept from it is not known yet.
    static constexpr uint64_t kNever = ~uint64_t{0};
    struct Layout
    {
        struct GroupInputs
        {
            const CanvasGroup* group;
            float alpha;
            bool interactable, blocksRaycasts, ignoreParentGroups;
        };
        std::vector<Entry> entries;
        /// Each noted what it read (RectTransform::NoteLayout).
        std::vector<RectTransform*> rects;
        std::vector<GroupInputs> groups;
        /// Changes above canvases seen when it was laid out; kNever until then.
        uint64_t ancestry = kNever;

        bool Current() const;
    };
    struct CanvasRecord
    {
        Ref<Canvas> canvas;
        /// IsRootCanvas as of `rootAncestry` (kNever: not asked yet).
        bool root = false;
        uint64_t rootAncestry = kNever;
        Layout layout;
    };
    /// The hierarchy watch: lays out again the canvases a change can reach.
    static void OnWatchedChange(const GameObject& changed, GameObject::Change what);
    void Lay(Canvas& root, Layout& layout);
    void Collect(GameObject& g, const Rect* parentRect, LayoutState state, Canvas& root, Layout& layout);
    /// What drawing a root canvas needs, taken once for all its graphics.
    struct CanvasView
    {
        Canvas* root = nullptr;
        bool overlay = true;
        float ppu = 1;
        Camera* cam = nullptr; // world space; empty: nothing to project with
        Matrix4 view{1};
        Matrix4 proj{1};
        Vector2 pixels{0};
        float nearClip = 0;
    };
    /// `last`: the view taken before, whose camera matrices are reused when the camera is the same.
    static CanvasView ViewOf(Canvas& root, CameraLookup& cameras, const CanvasView& last);
    void AppendEntries(UIDrawList& out);
    void AppendGraphic(const Entry& e, Graphic& graphic, const CanvasView& view, UIDrawList& out);

    std::vector<CanvasRecord> m_canvases;
    std::vector<std::span<const Entry>> m_runs;
    UIDrawList m_frame;
    // Scratch meshes, kept to spare an allocation per graphic.
    std::vector<UIQuad> m_local;
    std::vector<UIQuad> m_shadowed;
};
} // namespace platform
