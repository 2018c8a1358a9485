/*
 * Stores keyed curves for bones, hips and root motion, and evaluates them at a given time. Key
 * times are clamped to the clip and kept sorted, which the binary searches rely on. Sample fills a
 * pose from the bone and hips curves, while RootDelta separately reports how far the root moved
 * between two unwrapped times. Two caches follow the keys: the shared key times, rebuilt on the
 * next Sample, and the root travel per cycle, measured at once.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>

namespace platform
{
// The minimum length keeps the later divisions and the fmod by m_length away from zero.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : m_name(std::move(name)), m_length(std::max(length, 1e-3f)), m_loop(loop)
{
}

// Keeps times sorted and values parallel to it. With keys at 0 and 1, setting 0.5 inserts at index
// 1; setting 0.5 again replaces that value.
template <class T>
void AnimationClip::Curve<T>::Set(float t, const T& v)
{
    const auto it = std::lower_bound(times.begin(), times.end(), t);
    const auto i = static_cast<size_t>(it - times.begin());
    if (it != times.end() && *it == t)
    {
        values[i] = v;
        return;
    }
    times.insert(it, t);
    values.insert(values.begin() + static_cast<std::ptrdiff_t>(i), v);
}

AnimationClip& AnimationClip::Key(HumanBodyBones bone, float time, const Vector3& eulerDegrees)
{
    return Key(bone, time, math::Euler(eulerDegrees));
}

AnimationClip& AnimationClip::Key(HumanBodyBones bone, float time, const Quaternion& rotation)
{
    // LastBone is the end marker, not a bone with a curve.
    if (bone == HumanBodyBones::LastBone) return *this;
    m_bones[BoneIndex(bone)].Set(std::clamp(time, 0.0f, m_length), glm::normalize(rotation));
    m_boneMask |= BoneBit(bone);
    // Bones that had equal key times may no longer have them, so Sample must compare them again.
    m_sharedTimesStale = true;
    return *this;
}

AnimationClip& AnimationClip::HipsKey(float time, const Vector3& offset)
{
    m_hips.Set(std::clamp(time, 0.0f, m_length), offset);
    m_boneMask |= BoneBit(HumanBodyBones::Hips);
    return *this;
}

AnimationClip& AnimationClip::RootKey(float time, const Vector3& position, float yawDegrees)
{
    const float t = std::clamp(time, 0.0f, m_length);
    m_rootPosition.Set(t, position);
    m_rootYaw.Set(t, yawDegrees);
    MeasureRootCycle();
    return *this;
}

AnimationClip& AnimationClip::RootVelocity(const Vector3& velocity, float yawDegreesPerSecond)
{
    m_rootPosition = {};
    m_rootYaw = {};
    RootKey(0, Vector3(0), 0);
    return RootKey(m_length, velocity * m_length, yawDegreesPerSecond * m_length);
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName, std::string stringParameter)
{
    AnimationEvent e{std::clamp(time, 0.0f, m_length), std::move(functionName), std::move(stringParameter)};
    // The upper bound places an event after those with the same time, so ties keep the order they
    // were added in.
    const auto it = std::upper_bound(m_events.begin(), m_events.end(), e.time,
                                     [](float t, const AnimationEvent& x) { return t < x.time; });
    m_events.insert(it, std::move(e));
    return *this;
}

float AnimationClip::ClipTime(float unwrapped) const
{
    if (m_loop)
    {
        // The remainder keeps the sign of its input: with length 1, -0.25 stays -0.25 and is then
        // lifted to 0.75. The exact length maps to 0.
        float t = std::fmod(unwrapped, m_length);
        return t < 0 ? t + m_length : t;
    }
    return std::clamp(unwrapped, 0.0f, m_length);
}

namespace
{
// On floats or per component of vectors (the same operations in the same order either way).
template <class T>
T Spline(const T& p0, const T& p1, const T& p2, const T& p3, float u)
{
    // Catmull-Rom through p1 and p2.
    const float u2 = u * u, u3 = u2 * u;
    // At u = 0 this gives p1 and at u = 1 it gives p2, so the curve passes through its keys.
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

float Blend(float a0, float a, float b, float b1, float u, bool spline)
{
    return spline ? Spline(a0, a, b, b1, u) : a + (b - a) * u;
}

Vector3 Blend(const Vector3& a0, const Vector3& a, const Vector3& b, const Vector3& b1, float u, bool spline)
{
    return spline ? Spline(a0, a, b, b1, u) : a + (b - a) * u;
}

Quaternion Blend(Quaternion a0, const Quaternion& a, Quaternion b, Quaternion b1, float u, bool spline)
{
    if (!spline) return math::Slerp(a, b, u);
    // The same spline on the four components, kept on one hemisphere, then renormalised.
    if (glm::dot(a0, a) < 0) a0 = -a0;
    // q and -q are the same rotation, but mixing them component by component would go the long way
    // round. b is settled first because b1 is then compared with it.
    if (glm::dot(b, a) < 0) b = -b;
    if (glm::dot(b1, b) < 0) b1 = -b1;
    const Vector4 v = Vector4(Spline(Vector3(a0.x, a0.y, a0.z), Vector3(a.x, a.y, a.z), Vector3(b.x, b.y, b.z),
                                     Vector3(b1.x, b1.y, b1.z), u),
                              Spline(a0.w, a.w, b.w, b1.w, u));
    const float len = glm::length(v);
    // Components that nearly cancel out have no usable direction, so the earlier key is returned.
    return len > 1e-6f ? Quaternion(v.w / len, v.x / len, v.y / len, v.z / len) : a;
}
} // namespace

namespace
{
// Index of the first key later than t: 0 before the first key, the key count at or after the last.
size_t UpperBound(const std::vector<float>& times, float t)
{
    return static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
}
} // namespace

template <class T>
T AnimationClip::Evaluate(const Curve<T>& c, float t, bool wrap, Interpolation interpolation) const
{
    return Evaluate(c, t, wrap, interpolation, UpperBound(c.times, t));
}

// Takes hi from UpperBound, so bones with equal key times can share one search. The curve must not
// be empty.
template <class T>
T AnimationClip::Evaluate(const Curve<T>& c, float t, bool wrap, Interpolation interpolation, size_t hi) const
{
    const size_t n = c.times.size();
    if (n == 1) return c.values[0];
    // Segment [a, b] holding t; a looping curve runs from its last key back to its first.
    float ta, tb;
    size_t a, b;
    // Outside the keys a loop bridges its end and start. With length 1, keys at 0.2 and 0.8 and t
    // = 0.1, the segment is 0.8 to 1.2, t becomes 1.1 and u is 0.75.
    if (hi == 0 || hi == n)
    {
        if (!wrap) return hi == 0 ? c.values[0] : c.values[n - 1];
        a = n - 1;
        b = 0;
        ta = c.times[n - 1];
        tb = c.times[0] + m_length;
        if (hi == 0) t += m_length;
    }
    else
    {
        a = hi - 1;
        b = hi;
        ta = c.times[a];
        tb = c.times[b];
    }
    // A loop keyed at both 0 and its length has a bridge of zero width; u = 1 then picks the first
    // key without dividing by zero.
    float u = tb > ta ? std::clamp((t - ta) / (tb - ta), 0.0f, 1.0f) : 1.0f;
    if (interpolation == Interpolation::Ease) u = u * u * (3 - 2 * u);
    // Neighbours for the spline: wrapped on loops, repeated at the ends otherwise.
    const size_t before = a > 0 ? a - 1 : (wrap ? n - 1 : 0);
    const size_t after = b + 1 < n ? b + 1 : (wrap ? 0 : n - 1);
    return Blend(c.values[before], c.values[a], c.values[b], c.values[after], u,
                 interpolation == Interpolation::Spline);
}

// Points each bone at the lowest earlier bone with identical key times, or at -1 when it must
// search for itself. Only bones marked -1 can be pointed at, so a lookup never follows a chain.
void AnimationClip::FindSharedTimes() const
{
    for (int i = 0; i < kHumanBoneCount; ++i)
    {
        m_sharedTimes[i] = -1;
        if (m_bones[i].empty()) continue;
        for (int j = 0; j < i && m_sharedTimes[i] < 0; ++j)
            if (m_sharedTimes[j] < 0 && !m_bones[j].empty() && m_bones[j].times == m_bones[i].times)
                m_sharedTimes[i] = static_cast<int8_t>(j);
    }
    m_sharedTimesStale = false;
}

// The time is used as given, without wrapping, so it should already lie within the clip, as
// ClipTime returns it.
void AnimationClip::Sample(float time, Pose& out) const
{
    if (m_sharedTimesStale) FindSharedTimes();
    out.SetRest();
    out.mask = m_boneMask;
    std::array<size_t, kHumanBoneCount> hi;
    for (int i = 0; i < kHumanBoneCount; ++i)
    {
        if (m_bones[i].empty()) continue;
        const int same = m_sharedTimes[i];
        // The bone pointed at has a lower index, so its entry is already filled in.
        hi[i] = same >= 0 ? hi[same] : UpperBound(m_bones[i].times, time);
        out.rotations[i] = Evaluate(m_bones[i], time, m_loop, m_interpolation, hi[i]);
    }
    if (!m_hips.empty()) out.hipsOffset = Evaluate(m_hips, time, m_loop, m_interpolation);
}

// Has to run after every change to the root keys, because RootDelta multiplies these totals. It
// passes m_length directly, since ClipTime would wrap it to 0 on a loop.
void AnimationClip::MeasureRootCycle()
{
    Vector3 start, end;
    float yStart, yEnd;
    RootAt(0, start, yStart);
    RootAt(m_length, end, yEnd);
    m_rootCyclePosition = end - start;
    m_rootCycleYaw = yEnd - yStart;
}

void AnimationClip::RootAt(float clipTime, Vector3& position, float& yaw) const
{
    // Root curves are not cyclic: they run from the first key to the last and hold there, and
    // are linear so that constant-speed moves stay constant.
    position = m_rootPosition.empty() ? Vector3(0) : Evaluate(m_rootPosition, clipTime, false, Interpolation::Linear);
    yaw = m_rootYaw.empty() ? 0.0f : Evaluate(m_rootYaw, clipTime, false, Interpolation::Linear);
}

std::shared_ptr<AnimationClip> AnimationClip::Mirrored(std::string name) const
{
    auto m = std::make_shared<AnimationClip>(std::move(name), m_length, m_loop);
    m->m_interpolation = m_interpolation;
    m->m_boneMask = 0;
    for (int i = 0; i < kHumanBoneCount; ++i)
    {
        const auto bone = static_cast<HumanBodyBones>(i);
        // Each curve moves to the opposite bone, so a left arm's keys drive the right arm.
        const int to = BoneIndex(HumanBoneMirror(bone));
        m->m_bones[to] = m_bones[i];
        // Reflecting across the body's middle plane (x -> -x) negates the y and z parts.
        for (Quaternion& q : m->m_bones[to].values) q = Quaternion(q.w, q.x, -q.y, -q.z);
        if (!m_bones[i].empty()) m->m_boneMask |= BoneBit(static_cast<HumanBodyBones>(to));
    }
    // The hips can have an offset without any rotation keys, in which case the loop above did not
    // set their bit.
    if (!m_hips.empty()) m->m_boneMask |= BoneBit(HumanBodyBones::Hips);
    m->m_hips = m_hips;
    for (Vector3& v : m->m_hips.values) v.x = -v.x;
    m->m_rootPosition = m_rootPosition;
    for (Vector3& v : m->m_rootPosition.values) v.x = -v.x;
    m->m_rootYaw = m_rootYaw;
    for (float& y : m->m_rootYaw.values) y = -y;
    // Measured from the flipped keys, so the cycle totals match the mirrored direction.
    m->MeasureRootCycle();
    m->m_events = m_events;
    return m;
}

// Takes unwrapped times, so a step may cross the loop point or run backwards. At speed 1 with
// length 2, going from 1.5 to 2.5 crosses one cycle: 2 + (0.5 - 1.5) = 1.
void AnimationClip::RootDelta(float from, float to, Vector3& position, float& yawDegrees) const
{
    position = Vector3(0);
    yawDegrees = 0;
    if (!HasRootMotion() || to == from) return;
    Vector3 p0, p1;
    float y0, y1;
    if (!m_loop)
    {
        // Without looping both times are clamped, so a step past the end adds no motion.
        RootAt(ClipTime(from), p0, y0);
        RootAt(ClipTime(to), p1, y1);
        position = p1 - p0;
        yawDegrees = y1 - y0;
        return;
    }
    // Whole cycles between the two times, plus the partial ends.
    const float cycles = std::floor(to / m_length) - std::floor(from / m_length);
    RootAt(ClipTime(from), p0, y0);
    RootAt(ClipTime(to), p1, y1);
    position = m_rootCyclePosition * cycles + (p1 - p0);
    yawDegrees = m_rootCycleYaw * cycles + (y1 - y0);
}
} // namespace platform
