#pragma once
// Templates (prefabs): named builders of object trees, and the built-in resources by name.
#include "platform/runtime/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform
{
/// Untyped template: builds a fresh tree and returns its root.
class TemplateBase
{
public:
    explicit TemplateBase(std::string name) : m_name(std::move(name)) {}
    virtual ~TemplateBase() = default;
    const std::string& Name() const { return m_name; }
    /// Builds the tree (objects not woken yet) and returns the component the template is typed on.
    virtual Component& Build() const = 0;

private:
    std::string m_name;
};

/// Template typed on the component it returns from Instantiate.
template <class T>
class Template : public TemplateBase
{
public:
    using Builder = std::function<T&()>;
    Template(std::string name, Builder builder) : TemplateBase(std::move(name)), m_builder(std::move(builder)) {}
    T& BuildTyped() const { return m_builder(); }
    Component& Build() const override { return BuildTyped(); }

private:
    Builder m_builder;
};

/// Builds `t`, places its root, then wakes the tree before returning.
Component& InstantiateRaw(const TemplateBase& t, const Vector3& position, const Quaternion& rotation,
                          Transform* parent);
/// Builds under `parent` keeping the template's local pose.
Component& InstantiateRaw(const TemplateBase& t, Transform* parent);

template <class T>
T& Instantiate(const Template<T>& t, const Vector3& position, const Quaternion& rotation,
               Transform* parent = nullptr)
{
    return static_cast<T&>(InstantiateRaw(t, position, rotation, parent));
}
template <class T>
T& Instantiate(const Template<T>& t, Transform* parent = nullptr)
{
    return static_cast<T&>(InstantiateRaw(t, parent));
}
/// Untyped form: returns the object of the component the template returns (its root, by convention).
GameObject& Instantiate(const TemplateBase& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

/// Templates registered during a run; the engine forgets them when it shuts down.
namespace Resources
{
void Register(std::shared_ptr<TemplateBase> t);
/// Built-in template by name; nullptr when none.
std::shared_ptr<TemplateBase> Load(std::string_view name);
/// Drops cached data that nothing refers to; returns the number of entries dropped.
size_t UnloadUnusedAssets();
/// Registers a cache that UnloadUnusedAssets trims (meshes, clips, glyph atlases).
void AddUnloadHook(std::function<size_t()> hook);
} // namespace Resources

/// Garbage-collection call: trims the allocator's free memory back to the system.
void CollectGarbage();
} // namespace platform
