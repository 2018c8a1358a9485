/*
 * Collects the frame's 2D triangles in one shared vertex array, cut into batches of one texture
 * and one clip. The clip is state in the queue that each submission copies, so SetClip must come
 * before the draws it affects.
 */
#include "platform/render/Canvas2D.h"

#include "platform/render/Renderer.h"
#include "platform/render/detail/FrameQueues.h"

namespace platform::Canvas2D
{
void DrawTriangles(std::span<const Vertex2D> vertices, const std::shared_ptr<Texture>& texture)
{
    if (vertices.size() < 3) return;
    detail::FrameQueues& q = Renderer::Get().Queues();
    // Leaves out an incomplete last triangle: 8 vertices give 8 / 3 * 3 = 6.
    const uint32_t count = static_cast<uint32_t>(vertices.size() / 3 * 3);
    // Only the last batch can be extended, which preserves submission order: textures A, A, B, A
    // make three batches.
    if (q.batches2D.empty() || q.batches2D.back().texture != texture || q.batches2D.back().clip != q.clip2D)
        q.batches2D.push_back({texture, q.clip2D, static_cast<uint32_t>(q.vertices2D.size()), 0});
    q.vertices2D.insert(q.vertices2D.end(), vertices.begin(), vertices.begin() + count);
    q.batches2D.back().count += count;
}

void DrawQuad(const Rect& rect, const Rect& uv, const Color& color, const std::shared_ptr<Texture>& texture)
{
    const Vector2 p0(rect.x, rect.y), p1(rect.XMax(), rect.YMax());
    const Vector2 t0(uv.x, uv.y), t1(uv.XMax(), uv.YMax());
    const Vertex2D v[6] = {
        {p0, t0, color}, {{p1.x, p0.y}, {t1.x, t0.y}, color}, {p1, t1, color}, {p0, t0, color},
        {p1, t1, color}, {{p0.x, p1.y}, {t0.x, t1.y}, color},
    };
    DrawTriangles(v, texture);
}

void SetClip(const Rect& rect)
{
    Renderer::Get().Queues().clip2D = rect;
}
void ClearClip()
{
    Renderer::Get().Queues().clip2D.reset();
}
} // namespace platform::Canvas2D
