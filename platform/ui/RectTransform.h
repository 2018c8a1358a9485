#pragma once
// Rectangle layout of a UI element inside its parent's rectangle, beside the object's Transform.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <array>

namespace platform
{
class GameObject;

/// The element's rectangle follows its anchors in the parent's rectangle; the layout writes the
/// pivot's place into the Transform's local position (x, y), so transform scale, rotation and
/// tweens of the local position all apply. Moving the Transform directly moves anchoredPosition
/// with it. An element whose parent has no RectTransform keeps the pose its Transform has.
class RectTransform final : public Component
{
public:
    enum class Axis
    {
        Horizontal,
        Vertical
    };

    // --- Layout (editor values) ---
    /// Anchor corners as fractions of the parent's rectangle. [Limit: 0-1]
    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    /// Point of the rectangle that sits at the anchored position, as a fraction of its size.
    Vector2 pivot{0.5f};
    /// Pivot offset from the anchor reference point. [Units: canvas units]
    Vector2 anchoredPosition{0};
    /// Size beyond the anchors' span. [Units: canvas units]
    Vector2 sizeDelta{100};

private:
    // The layout fields as the canvas's kept layout last read them, beside the fields so checking
    // them costs one look at this element.
    Vector2 m_notedAnchorMin{0}, m_notedAnchorMax{0}, m_notedPivot{0}, m_notedAnchoredPosition{0},
        m_notedSizeDelta{0};
    bool m_notedPlaced = false;

public:
    // --- Queries ---
    /// Rectangle in local space, origin at the pivot. [Units: canvas units]
    Rect rect() const;
    /// World corners: bottom-left, top-left, top-right, bottom-right. Screen pixels (origin
    /// bottom-left, +Y up) on an overlay canvas.
    std::array<Vector3, 4> GetWorldCorners();
    /// Bounding box of the world corners.
    Rect GetWorldRect();
    /// The parent object's RectTransform, or nullptr.
    RectTransform* ParentRect() const;

    // --- Helpers for building layouts ---
    void SetAnchors(Vector2 min, Vector2 max)
    {
        anchorMin = min;
        anchorMax = max;
    }
    /// Fills the parent, `inset` canvas units in from every edge.
    void Stretch(float inset = 0);
    /// Makes the size along `axis` equal `size` whatever the anchors span.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// Writes the layout of this element and its ancestors into their Transforms now; returns rect().
    Rect SyncTransform();

    /// Rect for a parent rect of `parentRect` (nullptr: no parent rect, the size is sizeDelta).
    Rect RectIn(const Rect* parentRect) const;
    /// Writes the pivot's place in `parentRect` into the Transform (the layout pass, top down).
    void PlaceIn(const Rect& parentRect);

    // --- Kept layouts (used by the UI system) ---
    /// Notes the fields as a layout just read them, and whether it placed the element.
    void NoteLayout(bool placed);
    /// Nothing the noted layout read has changed: the fields, and the place it left the Transform in.
    bool AsNoted() const;

private:
    /// Overlay root canvases size themselves to the screen before their rect is read.
    void DriveIfRootCanvas() const;

    // What the layout last wrote into the Transform, to tell its own writes from outside moves.
    Vector3 m_writtenLocal{0};
    Vector2 m_writtenRef{0};
    // The parent by address and handle slot: telling it from a successor at the same address
    // needs no lookup in the handle table, which a crowd of canvases misses in every frame.
    struct Identity
    {
        Identity() = default;
        explicit Identity(const GameObject* g);
        bool Is(const GameObject* g) const;
        const GameObject* object = nullptr;
        uint32_t slot = 0, generation = 0;
    };
    Identity m_writtenParent;
    bool m_synced = false;
};
} // namespace platform
