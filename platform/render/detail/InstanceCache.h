#pragma once
// Tells renderers that stay put from those that move, so the GPU keeps one buffer of still
// instances, sent again only when that set changes, and only moving ones stream every frame.
#include "platform/render/Mesh.h"
#include "platform/runtime/Math.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform
{
class Material;
class MeshRenderer;
} // namespace platform

namespace platform::detail
{
struct SceneLists;

/// A drawable renderer this frame: its drawing matrix and world box.
struct Instance
{
    const MeshRenderer* renderer = nullptr;
    Matrix4 matrix{1};
    Bounds box;
};

class InstanceCache
{
public:
    /// A renderer unchanged (pose, mesh, material, flags, layer) for this many frames is still.
    static constexpr uint32_t kStillFrames = 30;
    /// Still renderers join the buffer at most this often, in one go. [Units: frames]
    static constexpr uint64_t kJoinInterval = 60;

    /// Looks at every drawable renderer once for this frame. Call once per built frame.
    void Update(const SceneLists& lists);

    /// The still instances, sorted by mesh, shadow casting, material and shadow receiving (the
    /// batch key), then by place; `Live(i)` is false for those that changed since joining.
    const std::vector<Instance>& Still() const { return m_still; }
    bool Live(size_t i) const { return !m_left[i]; }
    /// Still()'s matrices, in its order.
    const std::vector<Matrix4>& StillMatrices() const { return m_stillMatrices; }
    /// Changes whenever Still() does.
    uint64_t Version() const { return m_version; }
    /// The other opaque and every blended renderer, in the renderers' order.
    const std::vector<Instance>& Moving() const { return m_moving; }

private:
    struct Key
    {
        uint64_t mesh = 0;
        const Material* material = nullptr;
        bool receive = false, cast = false, transparent = false;
        int layer = 0;
        bool operator==(const Key&) const = default;
    };
    struct Tracked
    {
        Matrix4 matrix{1};
        Key key;
        uint32_t stillFor = 0;
        int64_t slot = -1; // in m_still
        uint64_t seen = 0;
    };
    void Leave(Tracked& t);
    void Rebuild();

    std::unordered_map<const MeshRenderer*, Tracked> m_tracked;
    std::vector<Instance> m_still;
    std::vector<Matrix4> m_stillMatrices;
    std::vector<char> m_left;
    size_t m_leftCount = 0;
    std::vector<Instance> m_moving;
    uint64_t m_version = 0;
    uint64_t m_frame = 0;
    uint64_t m_lastRebuild = 0;
};
} // namespace platform::detail
