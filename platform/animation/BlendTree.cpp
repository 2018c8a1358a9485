/*
 * Turns one or two parameter values into a weight for each child clip. The factories wrap clips as
 * children with a time scale of 1, and the constructor puts 1D children in the order that
 * ComputeWeights relies on. After construction the tree does not change, so weights depend only on
 * the values passed in.
 */
#include "platform/animation/BlendTree.h"

#include <algorithm>

namespace platform
{
std::shared_ptr<BlendTree> BlendTree::Make1D(std::string parameter,
                                             std::vector<std::pair<std::shared_ptr<AnimationClip>, float>> children)
{
    std::vector<Child> c;
    // The threshold goes into x, the only coordinate that the 1D code reads.
    for (auto& [clip, threshold] : children) c.push_back({std::move(clip), Vector2(threshold, 0), 1});
    return std::make_shared<BlendTree>(Type::Simple1D, std::move(parameter), std::string{}, std::move(c));
}

std::shared_ptr<BlendTree> BlendTree::Make2D(std::string parameterX, std::string parameterY,
                                             std::vector<std::pair<std::shared_ptr<AnimationClip>, Vector2>> children)
{
    std::vector<Child> c;
    for (auto& [clip, position] : children) c.push_back({std::move(clip), position, 1});
    return std::make_shared<BlendTree>(Type::FreeformCartesian2D, std::move(parameterX), std::move(parameterY),
                                       std::move(c));
}

BlendTree::BlendTree(Type type, std::string parameterX, std::string parameterY, std::vector<Child> children)
    : m_type(type), m_parameterX(std::move(parameterX)), m_parameterY(std::move(parameterY)),
      m_children(std::move(children))
{
    // ComputeWeights takes adjacent children as neighbouring thresholds, so they must ascend.
    // Weights follow this sorted order, the one Children() returns, not the order given to Make1D.
    if (m_type == Type::Simple1D)
        std::stable_sort(m_children.begin(), m_children.end(),
                         [](const Child& a, const Child& b) { return a.position.x < b.position.x; });
    // Children and whether their clips loop are fixed from here on.
    m_loop = std::any_of(m_children.begin(), m_children.end(), [](const Child& c) { return c.clip && c.clip->Loop(); });
}

void BlendTree::ComputeWeights(float x, float y, std::span<float> out) const
{
    const size_t n = m_children.size();
    // The 1D paths below write one or two slots and return, so the others must already be zero.
    std::fill(out.begin(), out.end(), 0.0f);
    if (n == 0) return;
    if (n == 1)
    {
        out[0] = 1;
        return;
    }
    if (m_type == Type::Simple1D)
    {
        if (x <= m_children.front().position.x)
        {
            out[0] = 1;
            return;
        }
        if (x >= m_children.back().position.x)
        {
            out[n - 1] = 1;
            return;
        }
        for (size_t i = 0; i + 1 < n; ++i)
        {
            const float a = m_children[i].position.x, b = m_children[i + 1].position.x;
            if (x < a || x > b) continue;
            // With thresholds 0, 2 and 6 and x = 3, the second pair matches: u = (3 - 2) / 4 =
            // 0.25, giving weights 0, 0.75 and 0.25.
            const float u = b > a ? (x - a) / (b - a) : 0.0f;
            out[i] = 1 - u;
            out[i + 1] = u;
            return;
        }
        return;
    }
    // Gradient bands: each child's influence falls off linearly toward every other child,
    // and its weight is the smallest of those falloffs.
    const Vector2 p(x, y);
    float total = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const Vector2 pi = m_children[i].position;
        float h = 1;
        for (size_t j = 0; j < n && h > 0; ++j)
        {
            if (j == i) continue;
            const Vector2 d = m_children[j].position - pi;
            const float len2 = glm::dot(d, d);
            // Children at the same position do not limit each other; this also avoids dividing by
            // zero.
            if (len2 <= 1e-12f) continue;
            // The falloff is 1 at this child and 0 at child j. For children at (0,0), (2,0) and
            // (0,2) and p = (1,1), each ends with h = 0.5; the total is 1.5, so each weight
            // becomes 1/3.
            h = std::min(h, 1 - glm::dot(p - pi, d) / len2);
        }
        out[i] = std::max(h, 0.0f);
        total += out[i];
    }
    // The child nearest to p always keeps a falloff of at least 1/2, so total > 0.
    for (float& w : out) w /= total;
}
} // namespace platform
