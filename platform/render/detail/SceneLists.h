#pragma once
// The renderer's lists of active drawable components, kept by their OnEnable and OnDisable.
#include "platform/render/detail/ParticleLists.h"

#include <algorithm>
#include <vector>

namespace platform
{
class MeshRenderer;
class Camera;
class Light;
class DecalProjector;
} // namespace platform

namespace platform::detail
{
/// Enable order is kept: the first camera and the first light are chosen by it.
template <class T> class Registry
{
public:
    void Add(T* item) { m_items.push_back(item); }
    void Remove(T* item)
    {
        auto it = std::find(m_items.begin(), m_items.end(), item);
        if (it != m_items.end()) m_items.erase(it);
    }
    const std::vector<T*>& Items() const { return m_items; }

private:
    std::vector<T*> m_items;
};

struct SceneLists
{
    Registry<MeshRenderer> renderers;
    Registry<Camera> cameras;
    Registry<Light> lights;
    ParticleLists particles;
    Registry<DecalProjector> decals;
};
} // namespace platform::detail
