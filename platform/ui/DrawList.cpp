/*
 * Sends the quads to the 2D layer, joining neighbours that share a texture into one draw call.
 * Quads are not reordered to join more of them, since that would break the back-to-front order.
 */
#include "platform/ui/DrawList.h"

#include "platform/render/Texture.h"

namespace platform
{
void UIDrawList::Submit() const
{
    // Runs of quads on one texture go out as one triangle list.
    std::vector<Vertex2D> run;
    const std::shared_ptr<Texture>* runTexture = nullptr;
    auto flush = [&]
    {
        if (!run.empty()) Canvas2D::DrawTriangles(run, runTexture ? *runTexture : nullptr);
        run.clear();
    };
    for (const UIQuad& q : m_quads)
    {
        if (!runTexture || *runTexture != q.texture)
        {
            // The collected triangles must go out before runTexture changes, or they would be
            // drawn with the next texture.
            flush();
            runTexture = &q.texture;
        }
        run.insert(run.end(), {q.v[0], q.v[1], q.v[2]});
        // A repeated last corner marks a triangle, whose second half would have no area.
        if (q.v[3].position != q.v[2].position) run.insert(run.end(), {q.v[0], q.v[2], q.v[3]});
    }
    flush();
}
} // namespace platform
