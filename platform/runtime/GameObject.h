#pragma once
// Scene objects: name, tag, layer, active flag, a Transform, owned components and children.
#include "platform/runtime/Component.h"
#include "platform/runtime/Transform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace platform
{
class Scene;
struct SceneData;
namespace detail
{
class Lifecycle;
class SceneLoader;
} // namespace detail

class GameObject final : public Object
{
public:
    /// A new active root object in the scene being built, else the active scene.
    static GameObject& Create(std::string name = "GameObject");
    /// A new object under `parent`.
    static GameObject& Create(std::string name, Transform& parent);
    /// First active object with this name, or with this '/'-separated path from a root.
    static GameObject* Find(std::string_view nameOrPath);
    /// Active objects carrying `tag`, in scene and hierarchy order.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    static GameObject* FindWithTag(std::string_view tag);

    ~GameObject() override;

    // --- Identity ---
    const std::string& Name() const { return m_name; }
    void SetName(std::string n) { m_name = std::move(n); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string t) { m_tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return m_tag == t; }
    /// [Limit: 0-31]
    int Layer() const { return m_layer; }
    void SetLayer(int layer);
    /// Grows with every layer change of any object: whoever keeps layers tells from it when to look again.
    static uint64_t LayerChanges() { return s_layerChanges; }
    std::string ToString() const override { return m_name + " (GameObject)"; }
    /// True from the moment its destruction began.
    bool Destroying() const { return m_destroying; }
    Scene GetScene() const;

    // --- Activity ---
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() const { return *m_transform; }

    // --- Watching, for a system that keeps results drawn from part of the hierarchy (UI layouts) ---
    enum class Change : uint8_t
    {
        Children,   // added, removed or reordered
        Components, // added, being destroyed, or one's active state changed
        Active,     // its own active flag
        ChildActive // the active flag of a child
    };
    /// Told at once of each change to a watched object; unwatched objects (bones, props) cost a test.
    using WatchHook = void (*)(const GameObject& changed, Change what);
    static void SetWatchHook(WatchHook hook) { s_watchHook = hook; }
    /// Adds the watcher's own marks (never cleared); an object with none is unwatched.
    void Watch(uint8_t marks) const { m_watch |= marks; }
    uint8_t Watched() const { return m_watch; }

    // --- Components ---
    template <class T, class... A>
    T& AddComponent(A&&... args)
    {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        static_cast<Component&>(ref).m_callbacks = detail::CallbackMask<T>();
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const
    {
        // Layouts and game code ask the same objects for the same types every frame; the answer,
        // empty ones included, is kept until the component list changes.
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : m_lookups)
            if (l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroying)
            {
                found = t;
                break;
            }
        m_lookups[m_nextLookup] = {type, found};
        m_nextLookup = static_cast<uint8_t>((m_nextLookup + 1) % m_lookups.size());
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        if (!GetComponent<T>()) return out; // a kept "none" spares the casts
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroying) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        T* found = nullptr;
        Visit(includeInactive, [&](const GameObject& g) {
            found = g.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        Visit(includeInactive, [&](const GameObject& g) {
            for (T* t : g.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const
    {
        for (const GameObject* g = this; g; g = g->m_parent)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    size_t ComponentCount() const { return m_components.size(); }
    Component& ComponentAt(size_t i) const { return *m_components[i]; }
    /// Grows whenever a component is added or begins its destruction: whoever keeps what it
    /// found among the components looks again when this changed.
    uint64_t ComponentChanges() const { return m_componentChanges; }

    // --- Messages ---
    /// Calls the handler `method` on every component of this object that registered one.
    void SendMessage(std::string_view method, std::string_view arg = {});

    // --- Hierarchy (see Transform for the public face) ---
    GameObject* Parent() const { return m_parent; }
    size_t ChildCount() const { return m_children.size(); }
    GameObject& Child(size_t i) const { return *m_children[i]; }

    /// Depth-first pre-order walk from this object; `fn` returns false to stop.
    /// Skips inactive subtrees unless `includeInactive`.
    template <class F>
    bool Visit(bool includeInactive, F&& fn) const
    {
        if (!includeInactive && !ActiveInHierarchy()) return true;
        return VisitImpl(includeInactive, fn);
    }

private:
    friend class detail::Lifecycle;
    friend class detail::SceneLoader;
    friend class Transform;
    friend struct SceneData;
    GameObject(std::string name, SceneData* scene);

    template <class F>
    bool VisitImpl(bool includeInactive, F& fn) const
    {
        if (!fn(*this)) return false;
        for (size_t i = 0; i < m_children.size(); ++i)
        {
            const GameObject& c = *m_children[i];
            if (!includeInactive && !c.m_activeSelf) continue;
            if (!c.VisitImpl(includeInactive, fn)) return false;
        }
        return true;
    }
    void Attach(std::unique_ptr<Component> c);
    void SetSceneRecursive(SceneData* s);
    // Every change to the children goes through these, which keep the transforms' tree.
    void AdoptChild(std::unique_ptr<GameObject> child);
    std::unique_ptr<GameObject> ReleaseChild(GameObject& child);
    void ChildrenReordered();
    /// A component was added, removed or began its destruction: forget the kept lookups.
    void ComponentsChanged()
    {
        m_lookups = {};
        ++m_componentChanges;
        Changed(Change::Components);
    }
    void Changed(Change what) const
    {
        if (m_watch && s_watchHook) s_watchHook(*this, what);
    }

    struct Lookup
    {
        const std::type_info* type = nullptr;
        void* found = nullptr;
    };

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    static inline uint64_t s_layerChanges = 0;
    static inline WatchHook s_watchHook = nullptr;
    bool m_activeSelf = true;
    bool m_destroying = false;
    bool m_pendingWake = false; // built but not yet woken
    mutable uint8_t m_watch = 0;
    SceneData* m_scene = nullptr;
    GameObject* m_parent = nullptr;
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    uint64_t m_componentChanges = 0;
    std::vector<std::unique_ptr<GameObject>> m_children;
    mutable std::array<Lookup, 6> m_lookups{};
    mutable uint8_t m_nextLookup = 0;
};

template <class T>
T* Component::GetComponent() const
{
    return m_gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const
{
    return m_gameObject->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const
{
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const
{
    return m_gameObject->GetComponentsInChildren<T>(includeInactive);
}
} // namespace platform
