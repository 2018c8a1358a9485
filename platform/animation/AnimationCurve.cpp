/*
 * Keeps keys sorted by strictly increasing time, so evaluation can find the surrounding pair by
 * binary search and ease between them. Adding a key at an equal time overwrites the old one, which
 * also keeps the segment width used as a divisor above zero.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>

namespace platform
{
AnimationCurve::AnimationCurve(std::initializer_list<Key> keys)
{
    for (const Key& k : keys) AddKey(k.time, k.value);
}

void AnimationCurve::AddKey(float time, float value)
{
    auto at = std::lower_bound(m_keys.begin(), m_keys.end(), time, [](const Key& k, float t) { return k.time < t; });
    if (at != m_keys.end() && at->time == time)
        at->value = value;
    else
        m_keys.insert(at, {time, value});
}

float AnimationCurve::Evaluate(float time) const
{
    if (m_keys.empty()) return 0;
    if (time <= m_keys.front().time) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float u = (time - a.time) / (b.time - a.time);
    // Slow near both keys: u = 0.25 gives 0.0625 * 2.5 = 0.15625.
    const float s = u * u * (3 - 2 * u);
    return a.value + (b.value - a.value) * s;
}
} // namespace platform
