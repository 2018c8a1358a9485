/*
 * Turns bones toward targets on top of the pose they already have, and takes that turn back later.
 * A Rig collects the constraints below it and passes Restore and Apply on to them, scaled by its
 * own weight. Restore must run before the next Apply, or a bone that nothing has re-posed would be
 * turned again from its already turned rotation.
 */
#include "platform/animation/Rig.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

#include <glm/gtx/quaternion.hpp>

namespace platform
{
void Rig::OnEnable()
{
    m_stale = true;
    AnimationSystem::Get().Add(*this);
}

void Rig::OnDisable()
{
    if (auto* s = Engine::Get().FindSystem<AnimationSystem>()) s->Remove(*this);
}

const std::vector<RigConstraint*>& Rig::Constraints()
{
    if (m_stale)
    {
        m_constraints.clear();
        for (RigConstraint* c : GetComponentsInChildren<RigConstraint>(true)) m_constraints.emplace_back(*c);
        m_stale = false;
        m_checkedAt = Object::Destructions();
    }
    else if (!Object::EndedSince(m_checkedAt))
        return m_live;
    // Rebuilt after a rescan or once some object has ended; constraints that are gone yield null
    // and drop out. Callers get a reference to this member, so a later call can change it under
    // them.
    m_live.clear();
    for (const Ref<RigConstraint>& c : m_constraints)
        if (RigConstraint* k = c.Get()) m_live.push_back(k);
    return m_live;
}

void Rig::Restore()
{
    if (!m_applied) return;
    m_applied = false;
    for (RigConstraint* k : Constraints()) k->Restore();
}

void Rig::Apply()
{
    // A crowd's rigs mostly rest at weight 0 until their owner looks at something.
    if (m_weight <= 0) return;
    // Weights multiply: a rig at 0.5 with a constraint at 0.5 applies a quarter of the turn.
    for (RigConstraint* k : Constraints())
        if (k->IsActiveAndEnabled() && k->Weight() > 0 && k->Apply(m_weight * k->Weight())) m_applied = true;
}

void RigConstraint::TellRigs() const
{
    // Goes on to the root because each rig above keeps its own list, and all of them may contain
    // this constraint.
    for (const GameObject* g = &gameObject(); g; g = g->Parent())
        if (Rig* rig = g->GetComponent<Rig>()) rig->ConstraintsChanged();
}

void MultiAimConstraint::SetConstrainedObject(Transform* bone)
{
    // Must come before the bone changes, so that the old bone gets its pose back.
    Restore();
    m_bone.Reset(bone);
    m_boneAt = m_bone.Get();
    m_applied = false;
}

void MultiAimConstraint::AddSource(Transform& target, float weight)
{
    m_sources.push_back({Ref<Transform>(target), std::max(weight, 0.0f), &target});
}

void MultiAimConstraint::Check()
{
    if (!Object::EndedSince(m_checkedAt)) return;
    m_boneAt = m_bone.Get();
    for (Source& s : m_sources) s.at = s.target.Get();
}

void MultiAimConstraint::Restore()
{
    Check();
    Transform* bone = m_boneAt;
    // If the rotation differs from what Apply wrote, something else has posed the bone since, and
    // that newer pose is kept.
    if (m_applied && bone && bone->LocalRotation() == m_written) bone->SetLocalRotation(m_posed);
    m_applied = false;
}

bool MultiAimConstraint::Apply(float weight)
{
    Check();
    Transform* bone = m_boneAt;
    if (!bone || weight <= 0) return false;
    const Vector3 origin = bone->Position();
    Vector3 wanted(0);
    for (const Source& s : m_sources)
        if (Transform* t = s.at) wanted += math::SafeNormalize(t->Position() - origin) * s.weight;
    wanted = math::SafeNormalize(wanted);
    // No live sources, zero weights or directions that cancel out leave nothing to aim at.
    if (wanted == Vector3(0)) return false;

    const Quaternion world = bone->Rotation();
    const Vector3 aimed = math::SafeNormalize(world * m_aimAxis);
    Quaternion turn = glm::rotation(aimed, wanted);
    const float angle = math::Angle(aimed, wanted);
    // The limit comes before the weight: an angle of 90 with a limit of 60 keeps two thirds of the
    // turn, and weight 0.5 then leaves 30.
    if (angle > m_limit && angle > 0) turn = math::Slerp(math::Identity(), turn, m_limit / angle);
    turn = math::Slerp(math::Identity(), turn, weight);

    const Transform* parent = bone->Parent();
    const Quaternion parentWorld = parent ? parent->Rotation() : math::Identity();
    m_posed = bone->LocalRotation();
    // The turn is in world space, so it is applied to the world rotation first and then brought
    // into the parent's space.
    m_written = glm::normalize(glm::inverse(parentWorld) * (turn * world));
    bone->SetLocalRotation(m_written);
    // Read back so that the exact comparison in Restore uses the value the transform really holds.
    m_written = bone->LocalRotation();
    m_applied = true;
    return true;
}
} // namespace platform
