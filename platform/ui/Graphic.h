#pragma once
// Base of everything a canvas draws: colour, whether it catches the pointer, its local geometry.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/ui/DrawList.h"

#include <vector>

namespace platform
{
class Canvas;
class RectTransform;

class Graphic : public Component
{
public:
    Color color = Color::White();
    /// Whether it catches pointer input (and so blocks what lies under it), at any alpha.
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    /// The nearest canvas above (or on) its object, or nullptr.
    Canvas* canvas() const;

    /// Colour multiplier of a selectable's state (normal, highlighted, pressed, disabled).
    const Color& Tint() const { return m_tint; }
    void SetTint(const Color& c) { m_tint = c; }
    /// color x tint.
    Color DrawColor() const;

    void Awake() override;

    // --- Drawing (used by the UI system) ---
    /// Appends this graphic's quads in local rect coordinates, colours without canvas-group alpha.
    /// `rect`: its rect as the layout placed it. `pixelsPerUnit`: screen pixels per local unit,
    /// for rasterising text sharply.
    virtual void PopulateMesh(std::vector<UIQuad>& out, const Rect& rect, float pixelsPerUnit) = 0;
    /// The same in its rect as it stands now.
    void PopulateMesh(std::vector<UIQuad>& out, float pixelsPerUnit);
    /// Glyph quads land on whole screen pixels when the canvas is axis aligned.
    virtual bool PixelSnap() const { return false; }
    /// Extra hit test for a local point already inside the rect.
    virtual bool IsRaycastLocationValid(Vector2 /*localPoint*/) const { return true; }

protected:
    Graphic() = default;

private:
    Color m_tint = Color::White();
};

/// Multiplies two colours component by component.
inline Color operator*(const Color& a, const Color& b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// Builds an axis-aligned quad in local coordinates.
UIQuad MakeQuad(const Rect& pos, const Rect& uv, const Color& c, const std::shared_ptr<Texture>& tex);
} // namespace platform
