/*
 * Keeps each object's local pose and derives world and drawn matrices from it on demand, caching
 * both. Setters write the local pose and mark the subtree dirty; getters rebuild a dirty matrix
 * and clear its bit. Those bits and the subtree sizes share one node word per transform, held by
 * the tree. World-space setters convert through the parent and end in the local ones. Ownership
 * lies with GameObject and the scene's root list, so SetParent and SetSiblingIndex move the owning
 * pointers there.
 */
#include "platform/runtime/Transform.h"

#include "platform/runtime/detail/Runtime.h"
#include "platform/runtime/detail/TransformTree.h"
#include "platform/runtime/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace platform
{
namespace
{
/// Fixed-size blocks carved from large chunks, reused last-freed first. Chunks stay for the run.
/// Under the address sanitizer every transform is its own allocation, so misuse stays visible.
class TransformPool
{
public:
    void* Take(std::size_t size, std::align_val_t align)
    {
#if defined(__SANITIZE_ADDRESS__)
        return ::operator new(size, align);
#else
        // Blocks leave the list without a size check, so every request must have the same size and
        // alignment.
        std::lock_guard lock(m_mutex);
        if (!m_free)
        {
            const std::size_t alignment = static_cast<std::size_t>(align);
            // Round up to a multiple of the alignment so that each block in the chunk starts
            // aligned: size 200 with alignment 64 gives 256.
            m_block = (size + alignment - 1) / alignment * alignment;
            auto* chunk = static_cast<std::byte*>(::operator new(m_block * kBlocksPerChunk, align));
            // Pushed from last to first, so the chunk is handed out in rising address order.
            for (std::size_t i = kBlocksPerChunk; i-- > 0;) Push(chunk + i * m_block);
        }
        Free* f = m_free;
        m_free = f->next;
        return f;
#endif
    }
    void Give(void* p, [[maybe_unused]] std::size_t size, [[maybe_unused]] std::align_val_t align)
    {
#if defined(__SANITIZE_ADDRESS__)
        ::operator delete(p, size, align);
#else
        std::lock_guard lock(m_mutex);
        Push(p);
#endif
    }

private:
    struct Free
    {
        Free* next;
    };
    static constexpr std::size_t kBlocksPerChunk = 256;
    void Push(void* p)
    {
        // The link is written into the free block itself, so the list needs no memory of its own.
        auto* f = static_cast<Free*>(p);
        f->next = m_free;
        m_free = f;
    }
    std::mutex m_mutex;
    Free* m_free = nullptr;
    std::size_t m_block = 0;
};

TransformPool& Pool()
{
    static TransformPool* pool = new TransformPool; // outlives every transform, static ones too
    return *pool;
}
} // namespace

void* Transform::operator new(std::size_t size, std::align_val_t align)
{
    return Pool().Take(size, align);
}

void Transform::operator delete(void* p, std::size_t size, std::align_val_t align) noexcept
{
    Pool().Give(p, size, align);
}

// Each transform starts as the root of its own tree, which the destructor frees through m_tree.
Transform::Transform() { new detail::TransformTree(*this); }

Transform::~Transform()
{
    // A root's transform goes last of its tree (children first): the tree goes with it.
    if (!m_parent) delete m_tree;
}

void Transform::TellWatchers()
{
    // A callback must not add or remove watchers on this transform, since that would invalidate
    // the loop.
    for (TransformWatcher* w : m_watchers) w->OnTransformChanged(*this);
}

void Transform::MarkDirty()
{
    using Tree = detail::TransformTree;
    Tree& tree = *m_tree;
    // Depth first through the block: a subtree is the run of nodes after its root, so skipping
    // one is a jump by its size.
    const uint32_t end = m_index + Tree::Size(tree.Node(m_index));
    // Each turn steps to the next node or jumps a subtree: in a tree of 5 nodes whose child at
    // index 1 has size 3, a jump there lands on 4, the next sibling.
    for (uint32_t i = m_index; i < end;)
    {
        uint32_t& node = tree.Node(i);
        if ((node & Tree::kDirty) == Tree::kDirty)
        {
            i += Tree::Size(node); // watchers were told, descendants are dirty
            continue;
        }
        node |= Tree::kDirty;
        // The bits are set before watchers are told, so a matrix read in response is rebuilt from
        // the current pose.
        if (node & Tree::kWatched) tree.Tell(i);
        if (!(node & Tree::kCleanBelow))
        {
            i += Tree::Size(node);
            continue;
        }
        // Everything below is about to be marked, so the bit can go; a getter sets it again when
        // it cleans a child.
        node &= ~Tree::kCleanBelow;
        ++i;
    }
}

// Marks only the drawn matrices. kCleanBelow stays set because world matrices below may still be
// clean, and a later MarkDirty has to reach them. Watchers are not told.
void Transform::MarkRenderDirty()
{
    using Tree = detail::TransformTree;
    Tree& tree = *m_tree;
    const uint32_t end = m_index + Tree::Size(tree.Node(m_index));
    for (uint32_t i = m_index; i < end;)
    {
        uint32_t& node = tree.Node(i);
        if ((node & Tree::kRenderDirty) || !(node & Tree::kCleanBelow))
        {
            node |= Tree::kRenderDirty;
            i += Tree::Size(node);
            continue;
        }
        node |= Tree::kRenderDirty;
        ++i;
    }
}

void Transform::AddWatcher(TransformWatcher& w)
{
    m_watchers.push_back(&w);
    detail::TransformTree::WatchersChanged(*this);
}

void Transform::RemoveWatcher(TransformWatcher& w)
{
    // Removes one entry, so a watcher added twice stays registered once; an unknown watcher is
    // ignored.
    auto it = std::find(m_watchers.begin(), m_watchers.end(), &w);
    if (it != m_watchers.end()) m_watchers.erase(it);
    detail::TransformTree::WatchersChanged(*this);
}

// Setting what is already there changes nothing, so it marks nothing: characters resting on
// flat ground rewrite their height every step.
void Transform::SetLocalPosition(const Vector3& p)
{
    if (p == m_localPosition) return;
    m_localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q)
{
    // Compare after normalizing: the stored rotation has unit length, so a scaled copy of it
    // counts as no change.
    const Quaternion n = glm::normalize(q);
    if (n == m_localRotation) return;
    m_localRotation = n;
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s)
{
    if (s == m_localScale) return;
    m_localScale = s;
    MarkDirty();
}

Matrix4 Transform::LocalMatrix() const
{
    // Applied right to left: scale, rotate, translate. With scale 2, a half turn about y and
    // position x = 5, the point x = 1 goes to 2, then -2, then 3.
    return glm::translate(Matrix4(1), m_localPosition) * glm::mat4_cast(m_localRotation) *
           glm::scale(Matrix4(1), m_localScale);
}

const Matrix4& Transform::LocalToWorldMatrix() const
{
    uint32_t& node = detail::TransformTree::NodeOf(*this);
    if (node & detail::TransformTree::kWorldDirty)
    {
        const Transform* parent = Parent();
        m_world = parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
        node &= ~detail::TransformTree::kWorldDirty;
        // Tells the next MarkDirty to go below the parent; without it the walk would skip this
        // node and leave a stale matrix. Higher ancestors got their bit when the recursion, or an
        // earlier call, cleaned their children.
        if (parent) detail::TransformTree::NodeOf(*parent) |= detail::TransformTree::kCleanBelow;
    }
    return m_world;
}

void Transform::SetRenderOverride(const Matrix4& world)
{
    m_renderOverride = world;
    m_hasRenderOverride = true;
    detail::TransformTree::NodeOf(*this) &= ~detail::TransformTree::kRenderDirty; // force the marking down to the descendants
    MarkRenderDirty();
}

void Transform::ClearRenderOverride()
{
    if (!m_hasRenderOverride) return;
    m_hasRenderOverride = false;
    detail::TransformTree::NodeOf(*this) &= ~detail::TransformTree::kRenderDirty;
    MarkRenderDirty();
}

const Matrix4& Transform::RenderMatrix() const
{
    uint32_t& node = detail::TransformTree::NodeOf(*this);
    if (node & detail::TransformTree::kRenderDirty)
    {
        const Transform* parent = Parent();
        // An override replaces the whole matrix and ignores the parent. Children build on the
        // parent's drawn matrix, so they follow the override while their world matrices stay as
        // they were.
        if (m_hasRenderOverride)
            m_render = m_renderOverride;
        else if (!parent)
            m_render = LocalToWorldMatrix();
        else
            m_render = parent->RenderMatrix() * LocalMatrix();
        node &= ~detail::TransformTree::kRenderDirty;
        if (parent) detail::TransformTree::NodeOf(*parent) |= detail::TransformTree::kCleanBelow;
    }
    return m_render;
}

Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::Position() const { return Vector3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(const Vector3& p)
{
    const Transform* parent = Parent();
    // With an unrotated parent at x = 10 and scale 2, world x = 14 becomes local x = 2. The
    // parent's matrix must be invertible, so its scale may not be zero.
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const
{
    // Multiplies the rotations up the chain instead of taking them from the matrix, so scale
    // cannot distort the result.
    Quaternion q = m_localRotation;
    for (const Transform* t = Parent(); t; t = t->Parent()) q = t->m_localRotation * q;
    return q;
}

void Transform::SetRotation(const Quaternion& q)
{
    const Transform* parent = Parent();
    // World is parent times local, so the parent's inverse goes on the left: a world yaw of 120
    // under a parent yaw of 90 leaves 30.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q)
{
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::LossyScale() const
{
    // A per-axis product that ignores rotation, so it is only approximate when a turned child sits
    // under an uneven scale.
    Vector3 s = m_localScale;
    for (const Transform* t = Parent(); t; t = t->Parent()) s *= t->m_localScale;
    return s;
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(LocalToWorldMatrix() * Vector4(p, 1)); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const
{
    return Vector3(glm::inverse(LocalToWorldMatrix()) * Vector4(p, 1));
}

Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(LocalToWorldMatrix() * Vector4(v, 0)); }

void Transform::Translate(const Vector3& delta, bool worldSpace)
{
    // A local delta is turned but not scaled: an object of scale 2 moved by 1 still travels one
    // world unit.
    SetPosition(Position() + (worldSpace ? delta : Rotation() * delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace)
{
    // The new turn goes on the left for world axes and on the right for the object's own axes.
    const Quaternion r = math::Euler(eulerDegrees);
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(m_localRotation * r);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up)
{
    const Vector3 d = worldPoint - Position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (glm::length(d) > 1e-6f) SetRotation(math::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    GameObject& self = gameObject();
    GameObject* newParent = parent ? &parent->gameObject() : nullptr;
    if (newParent == self.m_parent) return;
    for (GameObject* a = newParent; a; a = a->m_parent)
        if (a == &self) return; // would create a cycle
    // Read the world pose and active state before detaching, because both depend on the old
    // parents.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    const bool wasActive = self.ActiveInHierarchy();

    detail::Runtime& r = detail::Runtime::Current();
    // Holds the object while it is in neither list; letting this pointer go would destroy it.
    std::unique_ptr<GameObject> owned;
    if (self.m_parent)
        owned = self.m_parent->ReleaseChild(self);
    else
        owned = r.scenes.DetachRoot(self);

    if (newParent)
    {
        owned->SetSceneRecursive(newParent->m_scene);
        newParent->AdoptChild(std::move(owned));
    }
    else
        r.scenes.AddRoot(std::move(owned), self.m_scene);

    // An already dirty node would stop the walk at once, and watchers would not hear of the new
    // parent.
    detail::TransformTree::NodeOf(*this) &= ~detail::TransformTree::kDirty; // force MarkDirty to propagate
    MarkDirty();
    if (worldPositionStays)
    {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1);
        // World scale 3 under a parent of scale 2 becomes local 1.5; the floor prevents division
        // by a zero parent scale.
        SetLocalScale(worldScale / glm::max(parentScale, Vector3(1e-6f)));
    }
    // Comes last, so that whatever it triggers finds the object in its final place.
    r.lifecycle.OnActiveChanged(self, wasActive);
}

Transform& Transform::Root()
{
    Transform* t = this;
    while (Transform* p = t->Parent()) t = p;
    return *t;
}

size_t Transform::ChildCount() const { return gameObject().ChildCount(); }

Transform& Transform::GetChild(size_t index) const { return gameObject().Child(index).transform(); }

Transform* Transform::Find(std::string_view path) const
{
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const GameObject& g = gameObject();
    for (size_t i = 0; i < g.ChildCount(); ++i)
    {
        GameObject& c = g.Child(i);
        if (c.Name() != head) continue;
        if (slash == std::string_view::npos) return &c.transform();
        // If the rest of the path fails here, the search goes on to later siblings of the same
        // name: "Arm/Hand" is found under a second Arm when the first has no Hand.
        if (Transform* t = c.transform().Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const
{
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->Parent())
        if (t == &other) return true;
    return false;
}

size_t Transform::GetSiblingIndex() const
{
    const GameObject& self = gameObject();
    if (!self.m_parent)
    {
        const auto& roots = self.m_scene->roots;
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == &self) return i;
        return 0;
    }
    const auto& siblings = self.m_parent->m_children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &self) return i;
    return 0;
}

void Transform::SetSiblingIndex(size_t index)
{
    GameObject& self = gameObject();
    auto& list = self.m_parent ? self.m_parent->m_children : self.m_scene->roots;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &self; });
    // Take ownership before erasing, or the erase would destroy the object.
    auto owned = std::move(*it);
    list.erase(it);
    // The index counts the list without this object: moving A to 2 in A, B, C, D gives B, C, A, D.
    // Larger values mean last.
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
    if (self.m_parent) self.m_parent->ChildrenReordered();
}

// The cast gives the largest size_t, which SetSiblingIndex clamps to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }
} // namespace platform
