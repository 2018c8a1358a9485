/*
 * Moves a fighter's hit and hurt boxes with a bone and turns overlaps into Damage calls. Each
 * physics step first checks whether the owner is dead, then places the boxes, queries if the state
 * is not Closed, and finally draws. Attack states open and close the query through _state, while
 * hitData holds the record that is delivered. CanHit decides by character type who may be hurt.
 */
#include "combat/HitBox.h"

#include "combat/CombatMechanics.h"
#include "combat/IDamageAble.h"
#include "player/CharacterAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/render/Debug.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

#include <array>

namespace game
{
using namespace platform;

void HitBox::Start() { Initialized(); }

void HitBox::Initialized()
{
    m_Animator = GetComponentInParent<Animator>();
    // Gives DrawBox a valid box to show before the first query has run.
    UpdateQueryPose();
    mask = LayerMask::GetMask({PhysicsLayers::HurtBoxName});
    // The query mask holds only this layer, so a hurt box left on another layer would not be found
    // by other fighters' queries.
    if (Collider* hurt = HurtBox.Get()) hurt->gameObject().SetLayer(PhysicsLayers::HurtBox);
    // Kept so that ResetRadius can undo any number of SetRadius increments: 0.5 raised by 0.2
    // twice returns from 0.9 to 0.5.
    DefaulRadius = Sphereradius;
    const RuntimePlatform p = Application::Platform();
    if (p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer) Debuging = false;
    // CheckCollision compares victims with this, so a fighter does not hit itself.
    OwnHurtBox = GetComponentInParent<IDamageAble>();
    m_CombatMechanics = GetComponentInParent<CombatMechanics>();
}

void HitBox::FixedUpdate()
{
    IDamageAble* own = OwnHurtBox.Get();
    const bool dead = own && own->IsDead();
    // Written every step in both directions, so the hurt box comes back if the owner stops being
    // dead. A dead owner also stops following, querying and drawing.
    if (Collider* hurt = HurtBox.Get()) hurt->gameObject().SetActive(!dead);
    if (dead) return;

    // The boxes are placed before the query, so it tests this step's bone position and not the
    // last one's.
    FollowBone();
    if (_state != ColliderState::Closed) CheckCollision();
    if (Debuging) DrawBox();
}

void HitBox::FollowBone()
{
    const Animator* animator = m_Animator.Get();
    // A humanoid animator supplies the bone by its identifier; any other rig, or a missing
    // animator, falls back to OverideBone. With no bone at all the boxes stay where they are.
    Transform* bone = animator && animator->IsHuman() ? animator->GetBoneTransform(m_BoneToFollow) : OverideBone.Get();
    if (!bone) return;
    // The boxes take the character's heading, not the bone's twist, so a box sized for the
    // swing stays aligned with it.
    const Quaternion body = animator ? animator->transform().Rotation() : transform().Rotation();
    Transform& self = transform();
    self.SetPosition(bone->Position() + self.Rotation() * HitBoxPositionOffset);
    self.SetRotation(body * math::Euler(HitBoxRotationOffset));
    if (Collider* hurt = HurtBox.Get())
    {
        Transform& h = hurt->transform();
        h.SetPosition(bone->Position() + self.Rotation() * HurtBoxPositionOffset);
        h.SetRotation(body * math::Euler(HurtBoxRotationOffset));
    }
}

void HitBox::UpdateQueryPose()
{
    const Transform& self = transform();
    // BoxPosition is measured along the object's own axes, so (0, 0, 1) puts the centre one metre
    // ahead of it, whichever way it faces. BoxRotation is then applied on top of the object's
    // rotation.
    position = self.Position() + self.Forward() * BoxPosition.z + self.Up() * BoxPosition.y +
               self.Right() * BoxPosition.x;
    rotation = self.Rotation() * math::Euler(BoxRotation);
    size = BoxSize;
}

void HitBox::CheckCollision()
{
    UpdateQueryPose();
    const std::vector<Collider*> colliders = useSphere ? Physics::OverlapSphere(transform().Position(), Sphereradius, mask)
                                                       : Physics::OverlapBox(position, size, rotation, mask);
    if (colliders.empty())
    {
        // Drops back from Colliding once nothing overlaps, but keeps the window open so the next
        // step queries again. Only stopCheckingCollision closes it.
        _state = ColliderState::Open;
        return;
    }
    // Set by any overlap in the mask, even one the loop below skips, such as the fighter's own
    // hurt box.
    _state = ColliderState::Colliding;
    // Each victim is held weakly: a hit can destroy or switch off what the next collider belongs to.
    std::vector<Ref<IDamageAble>> victims;
    // All victims are looked up before the first Damage call, while every collider from the query
    // is still valid.
    victims.reserve(colliders.size());
    for (Collider* c : colliders)
        victims.emplace_back(c->GetComponentInParent<IDamageAble>());
    for (size_t i = 0; i < colliders.size(); ++i)
    {
        IDamageAble* victim = victims[i].Get();
        // Null means the collider has no damageable parent, or an earlier hit in this loop
        // destroyed it.
        if (!victim || victim == OwnHurtBox.Get()) continue;
        if (!CanHit(*colliders[i], victim)) continue;
        victim->Damage(hitData);
    }
}

bool HitBox::CanHit(const Collider& collider, const IDamageAble* victim) const
{
    // With friendly fire on, sides are not compared at all.
    if (FriendlyFire) return victim != nullptr;
    const CombatMechanics* theirs = collider.GetComponentInParent<CombatMechanics>();
    if (!theirs) return true; // a prop: everyone may break it
    const CombatMechanics* mine = m_CombatMechanics.Get();
    // Player against Enemy may hit, Enemy against Enemy may not. An owner without a combat
    // component has no side and may hit anyone.
    return !mine || mine->m_CharacterType != theirs->m_CharacterType;
}

void HitBox::DrawBox() const
{
    Color c = _state == ColliderState::Closed ? inactiveColor
              : _state == ColliderState::Open ? collisionOpenColor
                                              : collidingColor;
    c.a = alpha;
    if (useSphere)
    {
        const Vector3 centre = transform().Position();
        // Three circles, one per axis pair (x-y, y-z, z-x), outline the sphere.
        for (int axis = 0; axis < 3; ++axis)
            for (int i = 0; i < 16; ++i)
            {
                // Each circle is 16 chords: for i = 4 the chord starts at 4/16 of a full turn, a
                // quarter circle.
                const float a0 = static_cast<float>(i) / 16 * 6.2831853f, a1 = static_cast<float>(i + 1) / 16 * 6.2831853f;
                auto point = [&](float a) {
                    Vector3 v{0};
                    v[axis] = std::cos(a) * Sphereradius;
                    v[(axis + 1) % 3] = std::sin(a) * Sphereradius;
                    return centre + v;
                };
                Debug::DrawLine(point(a0), point(a1), c);
            }
        return;
    }
    std::array<Vector3, 8> corner;
    for (int i = 0; i < 8; ++i)
    {
        // The low three bits of i choose the signs of x, y and z: i = 5 is binary 101 and gives
        // (1, -1, 1). BoxSize holds half extents, so sign times size reaches the corner directly.
        const Vector3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        corner[static_cast<size_t>(i)] = position + rotation * (sign * size);
    }
    // Edges join corners that differ in one sign.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) Debug::DrawLine(corner[static_cast<size_t>(i)], corner[static_cast<size_t>(i | bit)], c);
}
} // namespace game
