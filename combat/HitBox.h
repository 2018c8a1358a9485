#pragma once
// A fighter's hit box: follows one bone together with the fighter's hurt box and, while an
// attack window holds it open, queries a box (or sphere) around itself every physics step for
// other fighters' hurt boxes and delivers its hit record to each one found.
#include "combat/HitData.h"

#include "platform/animation/HumanBodyBones.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace platform
{
class Animator;
class Collider;
} // namespace platform

namespace game
{
class CombatMechanics;
class IDamageAble;

class HitBox : public platform::Component
{
public:
    enum class ColliderState
    {
        Closed = 0,
        Open = 1,
        Colliding = 2
    };

    // --- Editor values: following ---
    /// The bone the boxes follow on a humanoid rig.
    platform::HumanBodyBones m_BoneToFollow = platform::HumanBodyBones::RightHand;
    /// The hit box object's pose against the bone. [Units: m, degrees]
    platform::Vector3 HitBoxPositionOffset{0};
    platform::Vector3 HitBoxRotationOffset{0};
    /// The hurt box's pose against the bone. [Units: m, degrees]
    platform::Vector3 HurtBoxPositionOffset{0};
    platform::Vector3 HurtBoxRotationOffset{0};
    /// The bone to follow on a rig without humanoid bones.
    platform::Ref<platform::Transform> OverideBone;
    /// Also hit fighters of the own side.
    bool FriendlyFire = false;

    // --- Editor values: the query ---
    ColliderState _state = ColliderState::Closed;
    /// Box centre in the hit box object's frame: x right, y up, z forward. [Units: m]
    platform::Vector3 BoxPosition{0};
    /// [Units: degrees]
    platform::Vector3 BoxRotation{0};
    /// Half extents. [Units: m]
    platform::Vector3 BoxSize{0.5f};
    /// Query a sphere at the hit box object's own position instead.
    bool useSphere = false;
    /// [Units: m]
    float Sphereradius = 0.5f;
    /// Replaced at start by the mask of the "HurtBox" layer.
    int mask = 0;
    /// This fighter's own hurt box, on its own object.
    platform::Ref<platform::Collider> HurtBox;

    // --- Editor values: drawing ---
    bool Debuging = false;
    platform::Color inactiveColor{0.6f, 0.6f, 0.6f, 1};
    platform::Color collisionOpenColor{1, 0.85f, 0.1f, 1};
    platform::Color collidingColor{1, 0.15f, 0.1f, 1};
    /// [Limit: 0-1]
    float alpha = 0.5f;

    // --- Run-time state ---
    /// The record delivered to every victim.
    HitData hitData;
    /// The configured sphere radius.
    float DefaulRadius = 0;
    /// The box query's world pose and half extents.
    platform::Vector3 position{0};
    platform::Quaternion rotation{1, 0, 0, 0};
    platform::Vector3 size{0};
    /// The fighter's own health.
    platform::Ref<IDamageAble> OwnHurtBox;
    platform::Ref<platform::Animator> m_Animator;
    platform::Ref<CombatMechanics> m_CombatMechanics;

    // --- Operations ---
    void startCheckingCollision() { _state = ColliderState::Open; }
    void stopCheckingCollision() { _state = ColliderState::Closed; }
    /// Adds to the sphere radius. [Units: m]
    void SetRadius(float hitBoxradiusIncrement) { Sphereradius += hitBoxradiusIncrement; }
    void ResetRadius() { Sphereradius = DefaulRadius; }

    void Start() override;
    void FixedUpdate() override;

private:
    void Initialized();
    void FollowBone();
    void UpdateQueryPose();
    void CheckCollision();
    /// Whether `victim`, found through `collider`, may be hurt by this fighter.
    bool CanHit(const platform::Collider& collider, const IDamageAble* victim) const;
    void DrawBox() const;
};
} // namespace game
