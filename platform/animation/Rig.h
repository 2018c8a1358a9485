#pragma once
// Procedural rigs: constraints that adjust bones after the animators posed them, blended in
// by the rig's weight.
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <vector>

namespace platform
{
class Transform;
class RigConstraint;

/// Applies the constraints found on its object and below, every frame after LateUpdate. The
/// constraints are looked up again only after the rig or a constraint below it is enabled or
/// disabled.
class Rig final : public Component
{
public:
    float Weight() const { return m_weight; }
    /// [Limit: 0-1]
    void SetWeight(float weight) { m_weight = math::Clamp01(weight); }

    /// Undoes what the last Apply did; a rig whose last Apply drove nothing touches nothing.
    void Restore();
    /// Drives the constraints; a rig at weight 0 leaves every bone alone.
    void Apply();
    /// A constraint below was enabled or disabled.
    void ConstraintsChanged() { m_stale = true; }

    void OnEnable() override;
    void OnDisable() override;

private:
    /// Constraints on this object and below, in hierarchy order, inactive ones included.
    const std::vector<RigConstraint*>& Constraints();

    float m_weight = 1;
    std::vector<Ref<RigConstraint>> m_constraints;
    // The live ones as plain pointers, checked against their handles again only after some
    // object ended (Object::Destructions when last checked).
    std::vector<RigConstraint*> m_live;
    uint64_t m_checkedAt = 0;
    bool m_stale = true;
    /// A constraint drove its bone since the last Restore.
    bool m_applied = false;
};

/// A constraint inside a rig. Its effect is scaled by rig weight x constraint weight.
class RigConstraint : public Component
{
public:
    float Weight() const { return m_weight; }
    /// [Limit: 0-1]
    void SetWeight(float weight) { m_weight = math::Clamp01(weight); }

    /// Puts the driven bone back as it was before the last Apply, unless something has
    /// posed it since.
    virtual void Restore() = 0;
    /// Drives the bone with total weight `weight` in (0, 1]; false when it left the bone alone
    /// (nothing to restore).
    virtual bool Apply(float weight) = 0;

    void OnEnable() override { TellRigs(); }
    void OnDisable() override { TellRigs(); }

private:
    void TellRigs() const;

    float m_weight = 1;
};

/// Turns a bone so that its aim axis points at the weighted average direction of its sources.
class MultiAimConstraint final : public RigConstraint
{
public:
    void SetConstrainedObject(Transform* bone);
    Transform* ConstrainedObject() const { return m_bone.Get(); }
    /// Adds a target; directions to the targets are averaged by weight.
    void AddSource(Transform& target, float weight = 1);
    void ClearSources() { m_sources.clear(); }
    /// The bone's local axis that should point at the target (default +Z).
    void SetAimAxis(const Vector3& axis) { m_aimAxis = math::SafeNormalize(axis); }
    const Vector3& AimAxis() const { return m_aimAxis; }
    /// Largest turn away from the posed direction. [Units: degrees] [Limit: 0-180]
    void SetLimit(float degrees) { m_limit = std::clamp(degrees, 0.0f, 180.0f); }
    float Limit() const { return m_limit; }

    void Restore() override;
    bool Apply(float weight) override;

private:
    struct Source
    {
        Ref<Transform> target;
        float weight;
        Transform* at; // target as last checked
    };
    /// Checks the bone's and the targets' handles again if some object ended since the last look.
    void Check();

    Ref<Transform> m_bone;
    Transform* m_boneAt = nullptr; // m_bone as last checked
    uint64_t m_checkedAt = 0;
    std::vector<Source> m_sources;
    Vector3 m_aimAxis{0, 0, 1};
    float m_limit = 180;
    // What Apply found and wrote, to undo it when the bone was not posed again.
    bool m_applied = false;
    Quaternion m_posed{1, 0, 0, 0};
    Quaternion m_written{1, 0, 0, 0};
};
} // namespace platform
