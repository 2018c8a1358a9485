/*
 * Stores a hierarchy as two parallel arrays in depth-first order, so a subtree is one unbroken run
 * whose length is in its first word. Attach, Detach and Reorder move such runs, and must change
 * both arrays alike, then reindex so that each moved transform knows its tree and place again.
 * Attach and Detach also correct the subtree sizes of the ancestors.
 */
#include "platform/runtime/detail/TransformTree.h"

#include "platform/runtime/GameObject.h"

#include <algorithm>

namespace platform::detail
{
// The word starts as 1 << 4 | 3 = 19: a subtree of one with both dirty flags set.
TransformTree::TransformTree(Transform& root) : m_nodes{1u << kSizeShift | kDirty}, m_links{{&root, {nullptr, nullptr}}}
{
    root.m_tree = this;
    root.m_index = 0;
}

void TransformTree::Reindex(uint32_t first, uint32_t end)
{
    for (uint32_t i = first; i < end; ++i)
    {
        m_links[i].transform->m_tree = this;
        m_links[i].transform->m_index = i;
    }
}

void TransformTree::Tell(uint32_t index) const
{
    const Link& l = m_links[index];
    if (!l.watchers[0])
    {
        l.transform->TellWatchers();
        return;
    }
    l.watchers[0]->OnTransformChanged(*l.transform);
    if (l.watchers[1]) l.watchers[1]->OnTransformChanged(*l.transform);
}

void TransformTree::WatchersChanged(const Transform& t)
{
    const std::vector<TransformWatcher*>& w = t.m_watchers;
    TransformWatcher** kept = t.m_tree->m_links[t.m_index].watchers;
    // One or two watchers are kept here; with three, both slots stay null while kWatched is set,
    // which sends Tell to the transform's own list.
    kept[0] = w.size() <= 2 && !w.empty() ? w[0] : nullptr;
    kept[1] = w.size() == 2 ? w[1] : nullptr;
    if (w.empty())
        NodeOf(t) &= ~kWatched;
    else
        NodeOf(t) |= kWatched;
}

void TransformTree::Attach(Transform& parent, Transform& child)
{
    TransformTree& to = *parent.m_tree;
    TransformTree* from = child.m_tree;
    // Just past the parent's last descendant: index 2 with size 3 gives 5.
    const uint32_t at = parent.m_index + Size(to.m_nodes[parent.m_index]);
    const auto count = static_cast<uint32_t>(from->m_nodes.size());
    to.m_nodes.insert(to.m_nodes.begin() + at, from->m_nodes.begin(), from->m_nodes.end());
    to.m_links.insert(to.m_links.begin() + at, from->m_links.begin(), from->m_links.end());
    // Sizes sit above the flag bits, so adding two nodes adds 32 and leaves the flags alone.
    // Ancestors lie before the insertion point, so their indexes still hold.
    for (const Transform* a = &parent; a; a = a->m_parent)
        to.m_nodes[a->m_index] += count << kSizeShift;
    to.Reindex(at, static_cast<uint32_t>(to.m_nodes.size()));
    delete from;
}

void TransformTree::Detach(Transform& child)
{
    TransformTree& tree = *child.m_tree;
    const uint32_t first = child.m_index;
    const uint32_t count = Size(tree.m_nodes[first]);
    auto* own = new TransformTree;
    own->m_nodes.assign(tree.m_nodes.begin() + first, tree.m_nodes.begin() + first + count);
    own->m_links.assign(tree.m_links.begin() + first, tree.m_links.begin() + first + count);
    // Needs the child's parent link intact to reach the ancestors.
    for (const Transform* a = child.m_parent; a; a = a->m_parent)
        tree.m_nodes[a->m_index] -= count << kSizeShift;
    tree.m_nodes.erase(tree.m_nodes.begin() + first, tree.m_nodes.begin() + first + count);
    tree.m_links.erase(tree.m_links.begin() + first, tree.m_links.begin() + first + count);
    tree.Reindex(first, static_cast<uint32_t>(tree.m_nodes.size()));
    own->Reindex(0, count);
}

void TransformTree::Reorder(Transform& parent)
{
    TransformTree& tree = *parent.m_tree;
    const uint32_t first = parent.m_index + 1;
    // Blocks are gathered in scratch copies, since moving them in place would overwrite ones not
    // yet read. With A at 1 to 2 and B at 3, the order B, A puts B at 1 and A at 2 to 3.
    std::vector<uint32_t> nodes;
    std::vector<Link> links;
    const GameObject& g = parent.gameObject();
    for (size_t c = 0; c < g.ChildCount(); ++c)
    {
        const uint32_t at = g.Child(c).transform().m_index;
        const uint32_t count = Size(tree.m_nodes[at]);
        nodes.insert(nodes.end(), tree.m_nodes.begin() + at, tree.m_nodes.begin() + at + count);
        links.insert(links.end(), tree.m_links.begin() + at, tree.m_links.begin() + at + count);
    }
    std::copy(nodes.begin(), nodes.end(), tree.m_nodes.begin() + first);
    std::copy(links.begin(), links.end(), tree.m_links.begin() + first);
    tree.Reindex(first, first + static_cast<uint32_t>(nodes.size()));
}
} // namespace platform::detail
