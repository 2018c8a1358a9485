#pragma once
// Keys whole-body poses onto a humanoid clip: legs, arms and torso in a few numbers each.
#include "platform/animation/AnimationClip.h"

namespace content::characters
{
// Angles in degrees, on bones hanging down at rest:
// thigh/arm swing: negative is forward; knee: positive bends; elbow: negative bends;
// foot: positive points the toes, and a foot is flat on the ground at foot = -(thigh + knee);
// spread/raise: away from the body's middle.
struct Leg
{
    float thigh = 0, knee = 0, foot = 0, spread = 0;
};
struct Arm
{
    float swing = 0, raise = 8, elbow = -10;
};
struct Torso
{
    float spine = 0, chest = 0, head = 0;
    float twist = 0; // chest against hips; positive turns right
    float hipsYaw = 0;
    platform::Vector3 hips{0};
    // The whole body about the hips: forward lean (positive) and roll (positive tips left).
    float hipsPitch = 0, hipsRoll = 0;
};

class Keyer
{
    using B = platform::HumanBodyBones;
    using V = platform::Vector3;

public:
    explicit Keyer(platform::AnimationClip& clip, bool backwards = false) : m_clip(clip), m_backwards(backwards) {}

    void Legs(float t, const Leg& left, const Leg& right)
    {
        LegOn(t, true, left);
        LegOn(t, false, right);
    }
    void Arms(float t, const Arm& left, const Arm& right)
    {
        ArmOn(t, true, left);
        ArmOn(t, false, right);
    }
    void Body(float t, const Torso& s)
    {
        const float k = Time(t);
        m_clip.Key(B::Hips, k, V(s.hipsPitch, s.hipsYaw, s.hipsRoll));
        m_clip.HipsKey(k, s.hips);
        m_clip.Key(B::Spine, k, V(s.spine, s.twist * 0.4f, 0));
        m_clip.Key(B::Chest, k, V(s.chest, s.twist * 0.6f, 0));
        m_clip.Key(B::Head, k, V(s.head, -s.twist - s.hipsYaw, 0));
    }

private:
    float Time(float t) const { return m_backwards ? m_clip.Length() - t : t; }
    void LegOn(float t, bool left, const Leg& l)
    {
        const float k = Time(t), out = left ? -1.0f : 1.0f;
        m_clip.Key(left ? B::LeftUpperLeg : B::RightUpperLeg, k, V(l.thigh, 0, out * l.spread));
        m_clip.Key(left ? B::LeftLowerLeg : B::RightLowerLeg, k, V(l.knee, 0, 0));
        m_clip.Key(left ? B::LeftFoot : B::RightFoot, k, V(l.foot, 0, -out * l.spread));
    }
    void ArmOn(float t, bool left, const Arm& a)
    {
        const float k = Time(t), out = left ? -1.0f : 1.0f;
        m_clip.Key(left ? B::LeftUpperArm : B::RightUpperArm, k, V(a.swing, 0, out * a.raise));
        m_clip.Key(left ? B::LeftLowerArm : B::RightLowerArm, k, V(a.elbow, 0, 0));
    }

    platform::AnimationClip& m_clip;
    bool m_backwards;
};

} // namespace content::characters
