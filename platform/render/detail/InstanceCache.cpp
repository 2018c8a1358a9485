/*
 * Splits renderers into moving instances, listed anew each frame, and still ones, kept in a sorted
 * matrix list that is resent only when its version changes. Update tracks how long a renderer's
 * matrix and key have stayed the same, and Leave drops it from its slot when they change. Rebuild
 * then gathers those that have settled, gives out new slots and raises the version.
 */
#include "platform/render/detail/InstanceCache.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/detail/SceneLists.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace platform::detail
{
namespace
{
// Still instances of one batch key are ordered along a Z curve of 16 m cells, so what one view
// sees of them lies in few runs of the buffer.
uint64_t Cell(const Bounds& box)
{
    const Vector3 c = box.Center() / 16.0f;
    const auto spread = [](float v)
    {
        // Shifts cells so negative ones fit 16 bits, then puts a zero between neighbouring bits. A
        // coordinate of 40 m is 2.5 cells, giving 32770; the bits 11 spread to 0101.
        uint64_t x = static_cast<uint64_t>(std::clamp(v + 32768.0f, 0.0f, 65535.0f));
        x = (x | (x << 16)) & 0x0000ffff0000ffffull;
        x = (x | (x << 8)) & 0x00ff00ff00ff00ffull;
        x = (x | (x << 4)) & 0x0f0f0f0f0f0f0f0full;
        x = (x | (x << 2)) & 0x3333333333333333ull;
        x = (x | (x << 1)) & 0x5555555555555555ull;
        return x;
    };
    // x takes the even bits and z the odd ones; height is ignored.
    return spread(c.x) | (spread(c.z) << 1);
}
} // namespace

void InstanceCache::Leave(Tracked& t)
{
    if (t.slot < 0) return;
    // Marks the slot stale without moving others, so their indices and the uploaded matrices stay
    // valid until Rebuild.
    m_left[static_cast<size_t>(t.slot)] = 1;
    ++m_leftCount;
    t.slot = -1;
}

void InstanceCache::Update(const SceneLists& lists)
{
    ++m_frame;
    m_moving.clear();
    size_t joining = 0;
    for (const MeshRenderer* r : lists.renderers.Items())
    {
        if (!r->mesh || !r->material) continue;
        const Matrix4& m = r->transform().RenderMatrix();
        const Key key{r->mesh->Id(), r->material.get(), r->receiveShadows, r->castShadows,
                      r->material->transparent, r->gameObject().Layer()};
        auto [it, added] = m_tracked.try_emplace(r);
        Tracked& t = it->second;
        t.seen = m_frame;
        if (added || t.matrix != m || !(t.key == key))
        {
            Leave(t);
            t.matrix = m;
            t.key = key;
            t.stillFor = 0;
        }
        else if (t.stillFor < kStillFrames)
            ++t.stillFor;
        // A renderer with a slot is drawn from the still list, so listing it as moving would draw
        // it twice.
        if (t.slot >= 0) continue;
        if (t.stillFor >= kStillFrames && !key.transparent) ++joining;
        m_moving.push_back({r, m, TransformBounds(r->mesh->bounds(), m)});
    }
    // Has to run before Rebuild, which reads through the renderer pointers; those not seen this
    // frame may no longer exist.
    for (auto it = m_tracked.begin(); it != m_tracked.end();)
        if (it->second.seen != m_frame)
        {
            Leave(it->second);
            it = m_tracked.erase(it);
        }
        else
            ++it;

    // Joining in batches keeps the buffer from being sent every frame while a scene settles;
    // a buffer that is a quarter stale is tidied at once.
    const bool join = joining > 0 && m_frame - m_lastRebuild >= kJoinInterval;
    // With 400 still instances, the 100th to leave triggers a rebuild. The check for more than 0
    // stops an empty list from rebuilding each frame.
    if (join || (m_leftCount > 0 && m_leftCount * 4 >= m_still.size())) Rebuild();
}

void InstanceCache::Rebuild()
{
    m_lastRebuild = m_frame;
    m_still.clear();
    for (auto& [r, t] : m_tracked)
    {
        t.slot = -1;
        if (t.stillFor >= kStillFrames && !t.key.transparent)
            m_still.push_back({r, t.matrix, TransformBounds(r->mesh->bounds(), t.matrix)});
    }
    const auto order = [](const Instance& i)
    {
        const MeshRenderer& r = *i.renderer;
        // Negating castShadows puts casters first within a mesh, as false sorts before true. Slot
        // breaks ties, so the order does not depend on the map's.
        return std::make_tuple(r.mesh->Id(), !r.castShadows, r.material.get(), r.receiveShadows, Cell(i.box),
                               r.Slot());
    };
    std::sort(m_still.begin(), m_still.end(), [&](const Instance& a, const Instance& b) { return order(a) < order(b); });
    m_stillMatrices.clear();
    for (size_t i = 0; i < m_still.size(); ++i)
    {
        m_tracked[m_still[i].renderer].slot = static_cast<int64_t>(i);
        m_stillMatrices.push_back(m_still[i].matrix);
    }
    m_left.assign(m_still.size(), 0);
    m_leftCount = 0;
    ++m_version;
    // Those that joined are no longer moving.
    std::erase_if(m_moving, [&](const Instance& i) { return m_tracked[i.renderer].slot >= 0; });
}
} // namespace platform::detail
