#pragma once
// Shared asset: keyframed humanoid bone rotations, hips offset, root motion and events.
#include "platform/animation/Pose.h"

#include <memory>
#include <string>
#include <vector>

namespace platform
{
/// A named call made on the animator's object when playback passes `time`.
struct AnimationEvent
{
    /// [Units: s] From the clip's start.
    float time = 0;
    std::string functionName;
    std::string stringParameter;
};

class AnimationClip
{
public:
    /// How bone and hips keys are joined. Root motion is always linear.
    enum class Interpolation
    {
        /// A curve through every key with no stop at the keys (cycles such as walks).
        Spline,
        /// Eases out of and into every key (hand-set holds such as a landing crouch).
        Ease,
        Linear
    };

    /// [Units: s] [Limit: length > 0]
    AnimationClip(std::string name, float length, bool loop);

    const std::string& Name() const { return m_name; }
    float Length() const { return m_length; }
    bool Loop() const { return m_loop; }
    Interpolation GetInterpolation() const { return m_interpolation; }
    void SetInterpolation(Interpolation i) { m_interpolation = i; }

    // --- Authoring (keys may be added in any order; a key at an existing time replaces it) ---
    /// Bone rotation at `time` seconds, Euler degrees relative to the bone's rest pose.
    AnimationClip& Key(HumanBodyBones bone, float time, const Vector3& eulerDegrees);
    AnimationClip& Key(HumanBodyBones bone, float time, const Quaternion& rotation);
    /// Hips offset from their rest position at `time`. [Units: m]
    AnimationClip& HipsKey(float time, const Vector3& offset);
    /// Root position (character space) and heading at `time`. [Units: m, degrees]
    AnimationClip& RootKey(float time, const Vector3& position, float yawDegrees = 0);
    /// Root motion at constant speed over the whole clip. [Units: m/s, degrees/s]
    AnimationClip& RootVelocity(const Vector3& velocity, float yawDegreesPerSecond = 0);
    AnimationClip& AddEvent(float time, std::string functionName, std::string stringParameter = {});
    /// A copy with left and right swapped (strafe right from strafe left).
    std::shared_ptr<AnimationClip> Mirrored(std::string name) const;

    // --- Reading ---
    /// Bones that have keys (BoneBit).
    uint32_t BoneMask() const { return m_boneMask; }
    bool HasRootMotion() const { return !m_rootPosition.empty() || !m_rootYaw.empty(); }
    /// Events in time order.
    const std::vector<AnimationEvent>& Events() const { return m_events; }
    /// Playback time for an unwrapped time: wrapped when looping, else clamped to [0, length].
    float ClipTime(float unwrapped) const;
    /// The pose at clip time `time` (see ClipTime); unkeyed bones stay at rest.
    void Sample(float time, Pose& out) const;
    /// Root displacement between two unwrapped times, counting whole loops between them.
    void RootDelta(float from, float to, Vector3& position, float& yawDegrees) const;

private:
    template <class T>
    struct Curve
    {
        std::vector<float> times;
        std::vector<T> values;
        bool empty() const { return times.empty(); }
        void Set(float t, const T& v);
    };

    template <class T>
    T Evaluate(const Curve<T>& c, float t, bool wrap, Interpolation interpolation) const;
    /// As above, with `hi` the index of the first key after `t` (upper bound in the key times).
    template <class T>
    T Evaluate(const Curve<T>& c, float t, bool wrap, Interpolation interpolation, size_t hi) const;
    void FindSharedTimes() const;
    void RootAt(float clipTime, Vector3& position, float& yaw) const;
    /// Re-measures one whole cycle of root motion after the root curves changed.
    void MeasureRootCycle();

    std::string m_name;
    float m_length;
    bool m_loop;
    Interpolation m_interpolation = Interpolation::Spline;
    std::array<Curve<Quaternion>, kHumanBoneCount> m_bones;
    uint32_t m_boneMask = 0;
    // Bones are mostly keyed together: for each bone, an earlier one keyed at exactly the same
    // times (-1: none), so that one search for the segment serves both. Worked out on the first
    // sample after the keys changed (clips are sampled on the main thread only).
    mutable std::array<int8_t, kHumanBoneCount> m_sharedTimes{};
    mutable bool m_sharedTimesStale = true;
    Curve<Vector3> m_hips;
    Curve<Vector3> m_rootPosition;
    Curve<float> m_rootYaw;
    // Root displacement and turn over one whole cycle, from the first key to the last.
    Vector3 m_rootCyclePosition{0};
    float m_rootCycleYaw = 0;
    std::vector<AnimationEvent> m_events;
};
} // namespace platform
