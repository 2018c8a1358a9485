#include "platform/runtime/detail/TransformTree.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

#include <algorithm>

namespace platform::detail
{
TransformTree::TransformTree(Transform& root) : m_nodes{1u << kSizeShift | kDirty}, m_transforms{&root}
{
    root.m_tree = this;
    root.m_index = 0;
}

void TransformTree::Reindex(uint32_t first, uint32_t end)
{
    for (uint32_t i = first; i < end; ++i)
    {
        m_transforms[i]->m_tree = this;
        m_transforms[i]->m_index = i;
    }
}

void TransformTree::Attach(Transform& parent, Transform& child)
{
    TransformTree& to = *parent.m_tree;
    TransformTree* from = child.m_tree;
    const uint32_t at = parent.m_index + Size(to.m_nodes[parent.m_index]);
    const auto count = static_cast<uint32_t>(from->m_nodes.size());
    to.m_nodes.insert(to.m_nodes.begin() + at, from->m_nodes.begin(), from->m_nodes.end());
    to.m_transforms.insert(to.m_transforms.begin() + at, from->m_transforms.begin(),
                           from->m_transforms.end());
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
    own->m_transforms.assign(tree.m_transforms.begin() + first, tree.m_transforms.begin() + first + count);
    for (const Transform* a = child.m_parent; a; a = a->m_parent)
        tree.m_nodes[a->m_index] -= count << kSizeShift;
    tree.m_nodes.erase(tree.m_nodes.begin() + first, tree.m_nodes.begin() + first + count);
    tree.m_transforms.erase(tree.m_transforms.begin() + first, tree.m_transforms.begin() + first + count);
    tree.Reindex(first, static_cast<uint32_t>(tree.m_nodes.size()));
    own->Reindex(0, count);
}

void TransformTree::Reorder(Transform& parent)
{
    TransformTree& tree = *parent.m_tree;
    const uint32_t first = parent.m_index + 1;
    std::vector<uint32_t> nodes;
    std::vector<Transform*> transforms;
    const GameObject& g = parent.gameObject();
    for (size_t c = 0; c < g.ChildCount(); ++c)
    {
        const uint32_t at = g.Child(c).transform().m_index;
        const uint32_t count = Size(tree.m_nodes[at]);
        nodes.insert(nodes.end(), tree.m_nodes.begin() + at, tree.m_nodes.begin() + at + count);
        transforms.insert(transforms.end(), tree.m_transforms.begin() + at,
                          tree.m_transforms.begin() + at + count);
    }
    std::copy(nodes.begin(), nodes.end(), tree.m_nodes.begin() + first);
    std::copy(transforms.begin(), transforms.end(), tree.m_transforms.begin() + first);
    tree.Reindex(first, first + static_cast<uint32_t>(nodes.size()));
}
} // namespace platform::detail
