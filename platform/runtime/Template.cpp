/*
 * Builds object trees from templates and keeps the named templates and cache hooks in one static
 * state. The Instantiate forms all end in Build, which brackets construction, parenting and
 * placing between BeginBuild and EndBuild, so waking code finds the tree in its final place.
 */
#include "platform/runtime/Template.h"

#include "platform/runtime/detail/Runtime.h"

#include <malloc.h>

#include <map>

namespace platform
{
namespace
{
struct ResourceState
{
    std::map<std::string, std::shared_ptr<TemplateBase>, std::less<>> templates;
    std::vector<std::function<size_t()>> unloadHooks;
};

ResourceState& R()
{
    static ResourceState r;
    return r;
}

struct Pose
{
    Vector3 position;
    Quaternion rotation;
};

// Builds the whole tree, parents and places its root, and only then wakes it.
Component& Build(const TemplateBase& t, const Pose* pose, Transform* parent)
{
    detail::Runtime& r = detail::Runtime::Current();
    r.lifecycle.BeginBuild();
    Component& result = t.Build();
    Transform& root = result.transform().Root();
    // Parent first, then place: the pose is in world space and is converted through the parent.
    // With a plain parent at x = 10, a pose at x = 12 gives local x = 2; in the other order the
    // root would end at x = 22.
    if (parent) root.SetParent(parent, false);
    if (pose) root.SetPositionAndRotation(pose->position, pose->rotation);
    r.lifecycle.EndBuild();
    return result;
}
} // namespace

Component& InstantiateRaw(const TemplateBase& t, const Vector3& position, const Quaternion& rotation, Transform* parent)
{
    const Pose pose{position, rotation};
    return Build(t, &pose, parent);
}

Component& InstantiateRaw(const TemplateBase& t, Transform* parent) { return Build(t, nullptr, parent); }

GameObject& Instantiate(const TemplateBase& t, const Vector3& position, const Quaternion& rotation, Transform* parent)
{
    return InstantiateRaw(t, position, rotation, parent).gameObject();
}

namespace Resources
{
void Register(std::shared_ptr<TemplateBase> t)
{
    std::string name = t->Name();
    // A second template of the same name replaces the first, which lives on while others hold it.
    R().templates[name] = std::move(t);
}

std::shared_ptr<TemplateBase> Load(std::string_view name)
{
    auto it = R().templates.find(name);
    return it == R().templates.end() ? nullptr : it->second;
}

size_t UnloadUnusedAssets()
{
    size_t dropped = 0;
    for (auto& hook : R().unloadHooks) dropped += hook();
    return dropped;
}

void AddUnloadHook(std::function<size_t()> hook) { R().unloadHooks.push_back(std::move(hook)); }
} // namespace Resources

namespace detail
{
void ClearTemplates() { R().templates.clear(); }
} // namespace detail

void CollectGarbage() { malloc_trim(0); }
} // namespace platform
