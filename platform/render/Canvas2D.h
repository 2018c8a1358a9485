#pragma once
// The 2D layer over the 3D image (UI, HUD, overlays): textured and coloured triangles in screen pixels.
#include "platform/render/Texture.h"
#include "platform/runtime/Math.h"

#include <memory>
#include <span>

namespace platform
{
struct Vertex2D
{
    /// Screen pixels, origin bottom-left, y up.
    Vector2 position{0};
    /// Texture coordinates, (0, 0) the texture's bottom-left corner.
    Vector2 uv{0};
    Color color = Color::White();
    /// Depth-buffer value of a world-space point (0 near, 1 far): the pixel is dropped where the
    /// 3D image is nearer. Negative draws over everything.
    float depth = -1;
};

/// Immediate mode: what is submitted in a frame is drawn once, at the end of that frame's render,
/// after every camera and every full-screen pass, in submission order (later on top), with alpha
/// blending. Coordinates are screen pixels (Screen::Width() x Screen::Height(), the space of
/// Camera::WorldToScreenPoint), origin at the bottom-left, y up; the renderer scales them to the window.
/// Submit from Update, LateUpdate, or an engine system's phase before Render (UILayout at the
/// latest). Headless runs drop the queue at the end of each frame. Use Texture::PixelRectToUV to address a glyph in an atlas.
namespace Canvas2D
{
/// An axis-aligned quad. `uv` is the texture rectangle mapped onto it (bottom-left to top-right);
/// without a texture the quad is the plain colour.
void DrawQuad(const Rect& rect, const Rect& uv, const Color& color,
              const std::shared_ptr<Texture>& texture = nullptr);
/// A triangle list (three vertices per triangle): rotated images, radial fills, nine-slices.
void DrawTriangles(std::span<const Vertex2D> vertices, const std::shared_ptr<Texture>& texture = nullptr);
/// Clips what is drawn next to `rect` (screen pixels) until ClearClip or the end of the frame.
void SetClip(const Rect& rect);
void ClearClip();
} // namespace Canvas2D
} // namespace platform
