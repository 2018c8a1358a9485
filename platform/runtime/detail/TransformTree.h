#pragma once
// What marking reads of one hierarchy, packed in one block in depth-first order: a move marks a
// subtree by walking a few words side by side instead of visiting every transform below it.
#include "platform/runtime/Transform.h"

#include <cstdint>
#include <vector>

namespace platform::detail
{
class TransformTree
{
public:
    // A node is one word: the size of its subtree (itself included) above these flags.
    static constexpr uint32_t kWorldDirty = 1;
    static constexpr uint32_t kRenderDirty = 2;
    static constexpr uint32_t kDirty = kWorldDirty | kRenderDirty;
    /// A child cleaned a matrix since marking last went through the children; when clear, every
    /// child is dirty and marking need not visit them.
    static constexpr uint32_t kCleanBelow = 4;
    /// The transform has watchers to tell.
    static constexpr uint32_t kWatched = 8;
    static constexpr uint32_t kSizeShift = 4;

    /// A tree of `root` alone, dirty.
    explicit TransformTree(Transform& root);

    uint32_t& Node(uint32_t index) { return m_nodes[index]; }
    static uint32_t Size(uint32_t node) { return node >> kSizeShift; }
    /// The word of `t` in its tree.
    static uint32_t& NodeOf(const Transform& t) { return t.m_tree->m_nodes[t.m_index]; }
    /// Tells the watchers of the node at `index` that it moved.
    void Tell(uint32_t index) const;
    /// Notes who watches `t`, after a watcher came or went.
    static void WatchersChanged(const Transform& t);

    /// Moves the tree of the root `child` in below `parent`, after its last child, and frees it.
    static void Attach(Transform& parent, Transform& child);
    /// Takes the subtree of `child` out of its tree into a tree of its own; `child` still has its parent.
    static void Detach(Transform& child);
    /// Lays the subtrees below `parent` out in the order of its game object's children.
    static void Reorder(Transform& parent);

private:
    TransformTree() = default;
    /// Tells the transforms in [first, end) where they now are.
    void Reindex(uint32_t first, uint32_t end);

    struct Link
    {
        Transform* transform;
        /// The watchers while there are at most two (a body and its collider): telling them then
        /// leaves the transform untouched. Both empty with watchers: ask the transform.
        TransformWatcher* watchers[2];
    };
    std::vector<uint32_t> m_nodes;
    std::vector<Link> m_links;
};
} // namespace platform::detail
