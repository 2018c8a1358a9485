/*
 * Decides whether the enemy notices the hero, testing in turn that he is alive, his distance, the
 * view angle and two rays. Inside the view cone only sight counts and outside it only hearing, so
 * a hero in front but behind an obstacle goes unnoticed however close he is. Detection requests a
 * reaction through the controller and clears the looking-around flag.
 */
#include "ai/LookForPlayerCondition.h"

#include "ai/AIController.h"
#include "combat/CharacterHealth.h"
#include "player/CharacterAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Transform.h"

namespace game
{
using namespace platform;

namespace
{
constexpr float kMinLength = 0.00001f;
}

bool LookForPlayerCondition::Condition(AIController& controller)
{
    if (const CharacterHealth* heroHealth = controller.m_PlayerHealth.Get(); heroHealth && heroHealth->Death)
        return false;
    Animator* animator = controller.m_Animator.Get();
    const auto setLookingAround = [&](bool value)
    {
        if (animator) animator->SetBool(LookingAroundAnimationBoolName, value);
    };
    const float d = controller.DistanceToPlayer();
    if (d >= controller.viewRadius)
    {
        setLookingAround(false);
        return false;
    }
    const Transform* eyes = controller.Eyes.Get();
    const Transform* head = controller.PlayerHead.Get();
    if (!eyes || !head) return false;
    const Vector3 toHead = head->Position() - eyes->Position();
    const float eyesToHead = math::Magnitude(toHead);
    // Too short a vector can't be normalised; the angle is then taken as 0, straight ahead.
    const Vector3 dir = eyesToHead > kMinLength ? toHead / eyesToHead : Vector3(0);
    const Vector3 forward = controller.transform().Forward();
    const float angle = eyesToHead > kMinLength ? math::Angle(dir, forward) : 0;

    // Half the width lies on each side: the default 180 gives 90, and a hero at exactly 90 is left
    // to hearing.
    if (angle < controller.viewAngle * 0.5f)
    {
        const float rayLength = math::Distance(controller.transform().Position(), head->Position());
        // Obstacles are tested first, so a blocked view ends the check before the hero's collider
        // is looked for.
        if (Physics::Raycast(eyes->Position(), dir, rayLength, controller.ObstacleMask,
                             QueryTriggerInteraction::Ignore))
            return false;
        RaycastHit hit;
        if (!Physics::Raycast(eyes->Position(), dir, hit, rayLength, controller.PlayerMask,
                              QueryTriggerInteraction::Ignore) ||
            !hit.collider->CompareTag(Tags::Player))
            return false;
        setLookingAround(false);
        controller.PlayReaction(DetectAnimationState);
        return true;
    }

    // Behind: heard further off (looking around), detected only when very close.
    setLookingAround(d < controller.hearFarRadius);
    // With the default close radius of 0 this can't hold, as a distance is not negative; only the
    // looking-around flag then reacts.
    if (d < controller.hearCloseRadius)
    {
        controller.PlayReaction(DetectFromBackAnimationState);
        setLookingAround(false);
        return true;
    }
    return false;
}
} // namespace game
