/*
 * Builds game objects and keeps their ownership tree: an object owns its components and children,
 * while parent and transform links are plain pointers back. Create hands a new object to a scene
 * as a root, and AdoptChild and ReleaseChild move ownership while keeping the TransformTree in
 * step. Changes to activity or components are recorded on the object first and then reported to
 * the lifecycle. The static finders search active objects in scene search order.
 */
#include "platform/runtime/GameObject.h"

#include "platform/runtime/detail/Runtime.h"
#include "platform/runtime/detail/TransformTree.h"
#include "platform/runtime/Log.h"

#include <algorithm>

namespace platform
{
GameObject::GameObject(std::string name, SceneData* scene) : m_name(std::move(name)), m_scene(scene)
{
    // The transform is wired by hand as the first component and does not go through Attach, so the
    // lifecycle gets no attach call for it. m_transform only points to it; m_components owns it.
    auto t = std::unique_ptr<Transform>(new Transform());
    t->m_gameObject = this;
    m_transform = t.get();
    t->m_transform = m_transform;
    m_components.push_back(std::move(t));
    // The transform needs no wake; mark it so lifecycle walks skip its callbacks cheaply.
    m_transform->m_awoken = true;
    m_transform->m_started = true;
}

GameObject::~GameObject()
{
    // Children first, so their handles die before the parent's.
    m_children.clear();
    // The object's own transform goes here, after the child transforms that point to it as their
    // parent.
    m_components.clear();
}

GameObject& GameObject::Create(std::string name)
{
    detail::Runtime& r = detail::Runtime::Current();
    SceneData* scene = r.scenes.CreationScene();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
    GameObject& g = *owned;
    // The scene takes ownership before the lifecycle hears of the object. The reference g stays
    // valid because only the owning pointer moves.
    r.scenes.AddRoot(std::move(owned), scene);
    r.lifecycle.OnObjectCreated(g);
    return g;
}

GameObject& GameObject::Create(std::string name, Transform& parent)
{
    // The object starts as a root of the creation scene and is then moved under the parent.
    GameObject& g = Create(std::move(name));
    g.transform().SetParent(&parent, false);
    return g;
}

bool GameObject::ActiveInHierarchy() const
{
    for (const GameObject* g = this; g; g = g->m_parent)
        if (!g->m_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active)
{
    if (m_activeSelf == active) return;
    // Must be read before m_activeSelf changes, since the lifecycle needs the old state to tell
    // whether anything really changed. Under an inactive parent it is false before and after the
    // switch.
    const bool was = ActiveInHierarchy();
    m_activeSelf = active;
    Changed(Change::Active);
    if (m_parent) m_parent->Changed(Change::ChildActive);
    detail::Runtime::Current().lifecycle.OnActiveChanged(*this, was);
}

void GameObject::SetLayer(int layer)
{
    if (layer < 0 || layer > 31)
    {
        Log::Error("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    if (layer == m_layer) return;
    m_layer = layer;
    // Counts real changes only: an invalid layer or the current one returns earlier.
    ++s_layerChanges;
}

Scene GameObject::GetScene() const { return Scene(m_scene ? m_scene->handle : 0); }

void GameObject::Attach(std::unique_ptr<Component> c)
{
    Component& ref = *c;
    // Both pointers are set before the lifecycle is told, so code it calls on the component can
    // use gameObject() and transform().
    ref.m_gameObject = this;
    ref.m_transform = m_transform;
    m_components.push_back(std::move(c));
    ComponentsChanged();
    detail::Runtime::Current().lifecycle.OnComponentAttached(ref);
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child)
{
    // Only parent links are set here. The child's m_scene stays as it was; SetSceneRecursive is
    // what updates it.
    child->m_parent = this;
    child->m_transform->m_parent = m_transform;
    detail::TransformTree::Attach(*m_transform, *child->m_transform);
    detail::TransformTree::NodeOf(*m_transform) |= detail::TransformTree::kCleanBelow; // the newcomer may be clean
    m_children.push_back(std::move(child));
    Changed(Change::Children);
}

std::unique_ptr<GameObject> GameObject::ReleaseChild(GameObject& child)
{
    // The argument must be a direct child, as the search result is used without a check. Ownership
    // passes to the caller.
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const auto& p) { return p.get() == &child; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    m_children.erase(it);
    detail::TransformTree::Detach(*owned->m_transform);
    Changed(Change::Children);
    owned->m_parent = nullptr;
    owned->m_transform->m_parent = nullptr;
    return owned;
}

void GameObject::ChildrenReordered()
{
    detail::TransformTree::Reorder(*m_transform);
    Changed(Change::Children);
}

void GameObject::SetSceneRecursive(SceneData* s)
{
    m_scene = s;
    for (auto& c : m_children) c->SetSceneRecursive(s);
}

// The result of ReceiveMessage is ignored, so the message goes on to further components after one
// has handled it.
void GameObject::SendMessage(std::string_view method, std::string_view arg)
{
    Ref<GameObject> self(*this);
    for (size_t i = 0; i < m_components.size() && self; ++i) m_components[i]->ReceiveMessage(method, arg);
}

GameObject* GameObject::Find(std::string_view nameOrPath)
{
    if (nameOrPath.find('/') != std::string_view::npos)
    {
        // Splits at the first slash: "World/Door/Handle" gives the root name "World" and the rest
        // "Door/Handle".
        const std::string_view rootName = nameOrPath.substr(0, nameOrPath.find('/'));
        const std::string_view rest = nameOrPath.substr(nameOrPath.find('/') + 1);
        for (SceneData* s : detail::Runtime::Current().scenes.SearchOrder())
        {
            for (auto& r : s->roots)
            {
                if (r->m_name != rootName || !r->m_activeSelf || r->m_destroying) continue;
                Transform* t = r->transform().Find(rest);
                // A match with an inactive object on its way up is rejected, and the search goes
                // on with later roots, which may share the name.
                if (t && t->gameObject().ActiveInHierarchy()) return &t->gameObject();
            }
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    ForEachActiveObject([&](GameObject& g) {
        if (g.m_name == nameOrPath) found = &g;
        // False ends the walk, so the first match in search order wins.
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag)
{
    std::vector<GameObject*> out;
    ForEachActiveObject([&](GameObject& g) {
        if (g.m_tag == tag) out.push_back(&g);
        // Always true, so the walk collects every match instead of stopping at the first.
        return true;
    });
    return out;
}

GameObject* GameObject::FindWithTag(std::string_view tag)
{
    GameObject* found = nullptr;
    ForEachActiveObject([&](GameObject& g) {
        if (g.m_tag == tag) found = &g;
        return found == nullptr;
    });
    return found;
}
} // namespace platform
