#pragma once
// A rectangle of a UI texture, with optional nine-slice borders; plus the built-in UI sprites.
#include "platform/runtime/Math.h"

#include <memory>
#include <string>

namespace platform
{
class Texture;

class Sprite
{
public:
    /// The whole texture when `rect` is empty.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {},
                                          Vector4 border = {}, std::string name = {});

    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    /// Area in texture pixels, rows counted from the top (as Texture addresses pixels).
    const Rect& PixelRect() const { return m_rect; }
    /// Nine-slice borders in pixels: left, bottom, right, top.
    const Vector4& Border() const { return m_border; }
    const std::string& Name() const { return m_name; }
    /// PixelRect as texture coordinates, (0, 0) at the texture's bottom-left.
    Rect UV() const;
    Vector2 Size() const { return {m_rect.width, m_rect.height}; }

private:
    std::shared_ptr<Texture> m_texture;
    Rect m_rect;
    Vector4 m_border{0};
    std::string m_name;
};

/// Built-in sprites drawn in code, shared for the whole run.
namespace Sprites
{
/// Rounded rectangle with 12 px nine-slice borders: panels and buttons.
std::shared_ptr<Sprite> UISprite();
/// Filled disc: knobs, round buttons.
std::shared_ptr<Sprite> Knob();
/// Circle outline: stick base, radial frames.
std::shared_ptr<Sprite> Ring();
/// Tick mark of a toggle.
std::shared_ptr<Sprite> Checkmark();
/// Triangle pointing up (+Y): direction arrows.
std::shared_ptr<Sprite> Arrow();
/// Map-pin marker icon.
std::shared_ptr<Sprite> Marker();
} // namespace Sprites
} // namespace platform
