#pragma once
// A float curve over time, made of keys joined smoothly; state behaviours scale forces with it.
#include <initializer_list>
#include <vector>

namespace platform
{
class AnimationCurve
{
public:
    struct Key
    {
        float time = 0;
        float value = 0;
    };

    AnimationCurve() = default;
    /// Keys in any order; a key at an existing time replaces it.
    AnimationCurve(std::initializer_list<Key> keys);
    void AddKey(float time, float value);
    const std::vector<Key>& Keys() const { return m_keys; }

    /// The value at `time`: held at the first and last key outside them, eased (smoothstep)
    /// between neighbouring keys; 0 for a curve without keys.
    float Evaluate(float time) const;

private:
    std::vector<Key> m_keys; // by time
};
} // namespace platform
