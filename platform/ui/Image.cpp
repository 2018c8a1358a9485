/*
 * Turns a rect into quads for a flat colour or a sprite. PopulateMesh first shrinks the rect to
 * the sprite's aspect ratio where asked, then emits one quad, up to nine slices, or a partial
 * fill. Fills keep the texture coordinates tied to the position in the full rect, so a growing bar
 * uncovers the sprite instead of stretching it. An empty rect emits nothing, which lets the later
 * steps divide by its size.
 */
#include "platform/ui/Image.h"

#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace platform
{
namespace
{
constexpr float kTwoPi = 6.28318530718f;

// Linear map from a point in `r` to `uv`; an axis without extent yields the lower uv edge instead
// of dividing by zero.
Vector2 MapUV(const Rect& r, const Rect& uv, Vector2 p)
{
    const float u = r.width > 0 ? (p.x - r.x) / r.width : 0;
    const float v = r.height > 0 ? (p.y - r.y) / r.height : 0;
    return {uv.x + u * uv.width, uv.y + v * uv.height};
}

// The output list holds only quads, so the third corner is repeated and the second half has no
// area.
UIQuad Triangle(const Rect& r, const Rect& uv, Vector2 a, Vector2 b, Vector2 c, const Color& col,
                const std::shared_ptr<Texture>& tex)
{
    UIQuad q;
    q.texture = tex;
    q.v[0] = {a, MapUV(r, uv, a), col};
    q.v[1] = {b, MapUV(r, uv, b), col};
    q.v[2] = {c, MapUV(r, uv, c), col};
    q.v[3] = q.v[2];
    return q;
}

// fmod keeps the sign, so a negative remainder is shifted by a full turn: -45 degrees becomes 315.
float WrapAngle(float a)
{
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}
} // namespace

// Fits the sprite's proportions inside the rect and lets the pivot divide the spare room. A square
// sprite in a 200 x 100 rect with pivot x 0.5 becomes 100 wide and moves right by 50.
Rect Image::DrawRect(Rect r) const
{
    if (!preserveAspect || !sprite || type == Type::Sliced) return r;
    const Vector2 s = sprite->Size();
    if (s.x <= 0 || s.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float spriteAspect = s.x / s.y, rectAspect = r.width / r.height;
    const Vector2 pv = rectTransform().pivot;
    if (spriteAspect > rectAspect)
    {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * pv.y;
        r.height = h;
    }
    else
    {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * pv.x;
        r.width = w;
    }
    return r;
}

void Image::PopulateMesh(std::vector<UIQuad>& out, const Rect& rect, float)
{
    const Rect r = DrawRect(rect);
    if (r.width <= 0 || r.height <= 0) return;
    const Color c = DrawColor();
    static const std::shared_ptr<Texture> kNone;
    const std::shared_ptr<Texture>& tex = sprite ? sprite->texture() : kNone;
    const Rect uv = sprite ? sprite->UV() : Rect(0, 0, 1, 1);
    switch (type)
    {
    case Type::Simple:
        out.push_back(MakeQuad(r, uv, c, tex));
        break;
    case Type::Sliced:
        if (sprite && sprite->Border() != Vector4(0))
            AddSliced(out, r, c);
        else
            out.push_back(MakeQuad(r, uv, c, tex));
        break;
    case Type::Filled:
        AddFilled(out, r, uv, c);
        break;
    }
}

void Image::AddSliced(std::vector<UIQuad>& out, const Rect& r, const Color& c) const
{
    const Vector4 b = sprite->Border(); // left, bottom, right, top in sprite pixels
    const Rect pr = sprite->PixelRect();
    const std::shared_ptr<Texture>& tex = sprite->texture();
    const float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
    // Borders shrink together when the rect is smaller than they are.
    const float sx = std::min(1.0f, r.width / std::max(b.x + b.z, 1e-4f));
    // With borders of 10 + 10 in a rect 10 high the factor is 0.5, so each takes 5 and the middle
    // vanishes; 1e-4 avoids dividing by zero.
    const float sy = std::min(1.0f, r.height / std::max(b.y + b.w, 1e-4f));
    const float xs[4] = {r.x, r.x + b.x * sx, r.XMax() - b.z * sx, r.XMax()};
    const float ys[4] = {r.y, r.y + b.y * sy, r.YMax() - b.w * sy, r.YMax()};
    // Pixel rows count from the top; texture coordinates from the bottom.
    const float us[4] = {pr.x / tw, (pr.x + b.x) / tw, (pr.XMax() - b.z) / tw, pr.XMax() / tw};
    const float vBottom = 1.0f - pr.YMax() / th, vTop = 1.0f - pr.y / th;
    const float vs[4] = {vBottom, vBottom + b.y / th, vTop - b.w / th, vTop};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
        {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            out.push_back(MakeQuad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                                   {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, c, tex));
        }
}

void Image::AddFilled(std::vector<UIQuad>& out, const Rect& r, const Rect& uv, const Color& c) const
{
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    const std::shared_ptr<Texture> tex = sprite ? sprite->texture() : nullptr;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical)
    {
        Rect p = r;
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        const bool fromFar = fillOrigin == 1;
        if (axis == 0)
        {
            p.width = r.width * amount;
            if (fromFar) p.x = r.XMax() - p.width;
        }
        else
        {
            p.height = r.height * amount;
            if (fromFar) p.y = r.YMax() - p.height;
        }
        // Filling 0.25 from the right of a rect 200 wide gives a strip 50 wide that begins 150
        // past the left edge, so its uv starts at 0.75 and spans 0.25.
        out.push_back(MakeQuad(p,
                               {MapUV(r, uv, {p.x, p.y}).x, MapUV(r, uv, {p.x, p.y}).y,
                                uv.width * p.width / r.width, uv.height * p.height / r.height},
                               c, tex));
        return;
    }
    if (amount >= 1)
    {
        out.push_back(MakeQuad(r, uv, c, tex));
        return;
    }
    // Radial: a fan from the centre through the rect's outline, from the starting hand to the
    // end hand, passing every corner the sweep covers.
    const Vector2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    static constexpr float kStart[4] = {-kTwoPi / 4, 0, kTwoPi / 4, kTwoPi / 2};
    const float a0 = kStart[std::clamp(fillOrigin, 0, 3)];
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float sweep = amount * kTwoPi;
    // Follows the ray from the centre until it meets the nearer of the vertical and horizontal
    // edges; a ray parallel to one pair gets a huge distance there and so meets the other.
    auto onOutline = [&](float a)
    {
        const Vector2 d(std::cos(a), std::sin(a));
        const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e9f;
        const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e9f;
        return centre + d * std::min(tx, ty);
    };
    std::vector<std::pair<float, Vector2>> points; // sweep progress, point
    points.emplace_back(0.0f, onOutline(a0));
    const Vector2 corners[4] = {{r.x, r.y}, {r.XMax(), r.y}, {r.XMax(), r.YMax()}, {r.x, r.YMax()}};
    for (const Vector2& k : corners)
    {
        const float ak = std::atan2(k.y - centre.y, k.x - centre.x);
        // Progress is the angle swept from the start in the fill direction. Clockwise from the top
        // of a square at 0.5, the top right corner is at 45 degrees and the bottom right at 135,
        // both inside 180; the bottom left, at 225, is not.
        const float progress = WrapAngle((ak - a0) * dir);
        if (progress > 0 && progress < sweep) points.emplace_back(progress, k);
    }
    points.emplace_back(sweep, onOutline(a0 + dir * sweep));
    // The corners were added in a fixed order; the fan joins neighbours, so they must follow the
    // sweep.
    std::sort(points.begin(), points.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (size_t i = 0; i + 1 < points.size(); ++i)
        out.push_back(Triangle(r, uv, centre, points[i].second, points[i + 1].second, c, tex));
}
} // namespace platform
