#pragma once
// Motions that a state plays: one clip, or a blend tree mixing clips by one or two parameters.
#include "platform/animation/AnimationClip.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform
{
/// Shared asset: clips placed on a line (1D) or a plane (2D) of parameter values.
class BlendTree
{
public:
    enum class Type
    {
        /// Linear between the two neighbouring thresholds, clamped at the ends.
        Simple1D,
        /// Gradient-band weights over freely placed 2D positions.
        FreeformCartesian2D
    };
    struct Child
    {
        std::shared_ptr<AnimationClip> clip;
        /// Threshold (1D) or position (2D) in parameter space.
        Vector2 position{0};
        /// Playback speed of this child. [Limit: > 0]
        float timeScale = 1;
    };

    static std::shared_ptr<BlendTree> Make1D(std::string parameter, std::vector<std::pair<std::shared_ptr<AnimationClip>, float>> children);
    static std::shared_ptr<BlendTree> Make2D(std::string parameterX, std::string parameterY,
                                             std::vector<std::pair<std::shared_ptr<AnimationClip>, Vector2>> children);

    BlendTree(Type type, std::string parameterX, std::string parameterY, std::vector<Child> children);

    Type GetType() const { return m_type; }
    const std::string& ParameterX() const { return m_parameterX; }
    /// Empty for 1D trees.
    const std::string& ParameterY() const { return m_parameterY; }
    const std::vector<Child>& Children() const { return m_children; }
    /// Whether any child loops.
    bool Loop() const { return m_loop; }

    /// Child weights (summing to 1) for parameter values (x, y); `out` has one slot per child.
    void ComputeWeights(float x, float y, std::span<float> out) const;

private:
    Type m_type;
    std::string m_parameterX, m_parameterY;
    std::vector<Child> m_children;
    bool m_loop = false;
};

/// What a state plays: nothing, a clip or a blend tree.
class Motion
{
public:
    Motion() = default;
    Motion(std::shared_ptr<AnimationClip> clip) : m_clip(std::move(clip)) {}
    Motion(std::shared_ptr<BlendTree> tree) : m_tree(std::move(tree)) {}

    const AnimationClip* Clip() const { return m_clip.get(); }
    const BlendTree* Tree() const { return m_tree.get(); }
    bool Empty() const { return !m_clip && !m_tree; }
    bool Loop() const { return m_clip ? m_clip->Loop() : m_tree && m_tree->Loop(); }

private:
    std::shared_ptr<AnimationClip> m_clip;
    std::shared_ptr<BlendTree> m_tree;
};
} // namespace platform
