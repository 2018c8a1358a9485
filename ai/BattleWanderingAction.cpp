/*
 * Circles the hero by moving a marker around him and handing it to the controller as the
 * navigation goal. Reaching the marker starts a rest, after which a new point is drawn; a hero too
 * far from the marker gets a new point without the wait. The rest timer lives on the controller,
 * so the action holds no per-enemy state.
 */
#include "ai/BattleWanderingAction.h"

#include "ai/AIController.h"

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"

#include <cmath>

namespace game
{
using namespace platform;

namespace
{
constexpr int kSampleAttempts = 100;
// From straight behind the hero, through his right, to straight ahead. [Units: radians]
constexpr float kHalfRing = 1.5707964f;
} // namespace

void BattleWanderingAction::Act(AIController& controller)
{
    controller.Straf = true;
    controller.CurrentMoveSpeed = wanderingSpeed;
    controller.SetHealthBarActive(true);
    controller.LockOnPlayer(true);

    Transform* goal = controller.Wanderingtarget.Get();
    const Transform* hero = controller.Player.Get();
    if (!goal || !hero) return;
    const float inner = controller.m_WanderingTargetAreaPlayerOffset;
    const float outer = controller.m_WanderingTargetArea;
    if (controller.ReachDestination())
    {
        controller.WanderingResttimer += Time::DeltaTime();
        if (controller.WanderingResttimer > controller.WanderRestTime)
        {
            controller.WanderingResttimer = 0;
            goal->SetPosition(NewWanderingPoint(controller, inner, outer));
        }
    }
    else if (math::Distance(goal->Position(), hero->Position()) >
             outer + controller.m_WanderingTargetAreaOffset)
        // The hero walked off: follow him at once, without the rest.
        goal->SetPosition(NewWanderingPoint(controller, inner, outer));
    controller.SetTarget(goal);
}

Vector3 BattleWanderingAction::NewWanderingPoint(const AIController& controller, float innerRadius,
                                                 float outerRadius)
{
    const Transform* hero = controller.Player.Get();
    const NavMeshAgent* agent = controller.agent.Get();
    if (!hero) return Vector3(0);
    const int areaMask = agent ? agent->AreaMask() : NavMesh::AllAreas;
    const Quaternion heroFrame = math::LookRotation(hero->Forward());
    for (int attempt = 0; attempt < kSampleAttempts; ++attempt)
    {
        // Drawing the squared radius evenly and taking its root spreads points evenly over the
        // area: radii 2 and 4 draw from 4 to 16, and 9 gives r = 3.
        const float r = std::sqrt(Random::Range(innerRadius * innerRadius, outerRadius * outerRadius));
        const float theta = Random::Range(-kHalfRing, kHalfRing);
        // In the hero's frame x is his right and z his forward, so theta 0 lies to his right and
        // the cosine keeps samples off his left.
        const Vector3 candidate =
            hero->Position() + heroFrame * Vector3(r * std::cos(theta), 0, r * std::sin(theta));
        NavMeshHit hit;
        // Snapping can move the sample by up to outerRadius, so the result may lie outside the
        // ring.
        if (NavMesh::SamplePosition(candidate, hit, outerRadius, areaMask)) return hit.position;
    }
    return Vector3(0);
}
} // namespace game
