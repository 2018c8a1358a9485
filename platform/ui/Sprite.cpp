/*
 * Makes sprites from texture rectangles and paints the built-in UI shapes from distance formulas.
 * Each shape function gives Paint a function of a point, with +Y up; Paint samples it into an
 * alpha bitmap, makes a texture of that and hands it to Sprite::Create. The results sit in
 * function-local statics, so a shape is painted on its first request and later calls share the
 * same sprite.
 */
#include "platform/ui/Sprite.h"

#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform
{
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector4 border,
                                       std::string name)
{
    auto s = std::make_shared<Sprite>();
    // The texture's size is read before the pointer is moved into the sprite below; an empty rect
    // therefore needs a non-null texture.
    if (rect.width <= 0 || rect.height <= 0)
        rect = Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    s->m_texture = std::move(texture);
    s->m_rect = rect;
    s->m_border = border;
    s->m_name = std::move(name);
    return s;
}

Rect Sprite::UV() const
{
    const float w = static_cast<float>(m_texture->Width());
    const float h = static_cast<float>(m_texture->Height());
    // Pixel rows count down but v counts up, so the rect's lower edge becomes the v origin: rows 0
    // to 16 of a 64-pixel-high texture give v = 1 - 16/64 = 0.75 and height 0.25.
    return {m_rect.x / w, 1.0f - m_rect.YMax() / h, m_rect.width / w, m_rect.height / h};
}

namespace Sprites
{
namespace
{
// Coverage from a signed distance in pixels (negative inside), one pixel of antialiasing.
float Coverage(float d)
{
    // The ramp is centred on the edge: d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5 gives 0.
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// White sprite whose alpha comes from `shape` sampled at pixel centres in [0, size).
std::shared_ptr<Sprite> Paint(int size, Vector4 border, const char* name,
                              const std::function<float(float, float)>& shape)
{
    std::vector<uint8_t> alpha(static_cast<size_t>(size) * static_cast<size_t>(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // `shape` works with +Y up; texture rows run from the top.
            const float a =
                std::clamp(shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f);
            // With size 32, the sample row y = 0 is the bottom of the shape and lands in the last
            // texture row, 31.
            alpha[static_cast<size_t>(size - 1 - y) * static_cast<size_t>(size) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    auto tex = Texture::FromAlpha(size, size, alpha);
    tex->mipmaps = false;
    tex->wrap = Texture::Wrap::Clamp;
    // The empty rect makes Create take the whole painted texture.
    return Sprite::Create(std::move(tex), {}, border, name);
}

// Clamping t to the segment's ends makes points beyond an end measure to that end point, which
// rounds the ends of strokes. The ends must differ, as the squared length is a divisor.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b)
{
    const Vector2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Signed distance to a convex polygon given counter-clockwise.
template <size_t N> float PolygonDistance(Vector2 p, const Vector2 (&pts)[N])
{
    float dist = 1e9f;
    bool inside = true;
    for (size_t i = 0; i < N; ++i)
    {
        const Vector2 a = pts[i], b = pts[(i + 1) % N];
        dist = std::min(dist, SegmentDistance(p, a, b));
        const Vector2 e = b - a, w = p - a;
        // A negative cross product puts p to the right of this edge, hence outside. Points listed
        // clockwise would turn the sign round, so the order matters.
        if (e.x * w.y - e.y * w.x < 0) inside = false;
    }
    return inside ? -dist : dist;
}
} // namespace

std::shared_ptr<Sprite> UISprite()
{
    static auto s =
        Paint(32, Vector4(12), "UISprite",
              [](float x, float y)
              {
                  const float r = 10.0f, half = 16.0f;
                  // The straight core reaches 16 - 10 - 0.5 = 5.5 from the centre and the radius
                  // adds 10, so the outline lies at 15.5, half a pixel inside the texture. The
                  // rounded corners fit within the 12-pixel borders and do not stretch.
                  const Vector2 q = glm::abs(Vector2(x - half, y - half)) - Vector2(half - r - 0.5f);
                  const float d =
                      glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
                  return Coverage(d);
              });
    return s;
}

std::shared_ptr<Sprite> Knob()
{
    static auto s = Paint(
        64, {}, "Knob", [](float x, float y) { return Coverage(glm::length(Vector2(x - 32, y - 32)) - 31); });
    return s;
}

std::shared_ptr<Sprite> Ring()
{
    // The distance to a circle of radius 59, less 4, gives a band from radius 55 to 63, just
    // inside the half size of 64.
    static auto s = Paint(128, {}, "Ring",
                          [](float x, float y)
                          { return Coverage(std::abs(glm::length(Vector2(x - 64, y - 64)) - 59) - 4); });
    return s;
}

std::shared_ptr<Sprite> Checkmark()
{
    static auto s = Paint(64, {}, "Checkmark",
                          [](float x, float y)
                          {
                              const Vector2 p(x, y);
                              // The smaller of the two distances joins the strokes; subtracting 5
                              // below makes them 10 pixels thick.
                              const float d = std::min(SegmentDistance(p, {12, 34}, {26, 18}),
                                                       SegmentDistance(p, {26, 18}, {53, 48}));
                              return Coverage(d - 5);
                          });
    return s;
}

std::shared_ptr<Sprite> Arrow()
{
    static auto s = Paint(64, {}, "Arrow",
                          [](float x, float y)
                          {
                              const Vector2 tri[3] = {{32, 60}, {6, 8}, {58, 8}};
                              const Vector2 ccw[3] = {tri[1], tri[2], tri[0]};
                              return Coverage(PolygonDistance(Vector2(x, y), ccw));
                          });
    return s;
}

std::shared_ptr<Sprite> Marker()
{
    static auto s = Paint(64, {}, "Marker",
                          [](float x, float y)
                          {
                              const Vector2 p(x, y);
                              // A disc on top of a downward point, with a hole in the disc.
                              const Vector2 tip[3] = {{32, 2}, {54, 34}, {10, 34}};
                              const float disc = glm::length(p - Vector2(32, 40)) - 22;
                              const float point = PolygonDistance(p, tip);
                              const float body = std::min(disc, point);
                              const float hole = glm::length(p - Vector2(32, 40)) - 9;
                              // The minimum joined disc and point; the maximum with the negated
                              // hole cuts it out. At the disc's centre body is at most -22 and
                              // -hole is 9, so the result is 9 and coverage is 0.
                              return Coverage(std::max(body, -hole));
                          });
    return s;
}
} // namespace Sprites
} // namespace platform
