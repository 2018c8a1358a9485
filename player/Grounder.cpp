/*
 * Finds ground with a batch of downward rays, then moves the character part of the way to it. The
 * hits feed two sums, heights and normals, which become the target height and the optional tilt.
 * The ray buffers belong to the shared asset, so their contents hold only within one call.
 */
#include "player/Grounder.h"

#include "player/CharacterAnimation.h"
#include "player/CharacterController.h"

#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/render/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace game
{
using namespace platform;

bool Grounder::Grounded(Transform& m_Transform, float m_GroundCheckDistance, float m_GroundCheckDistanceOffset,
                        int GroundMask, CharacterController* m_CharacterController) const
{
    const Vector3 p = m_Transform.Position();
    const Quaternion q = m_Transform.Rotation();
    const int waterLayer = LayerMask::NameToLayer(PhysicsLayers::WaterName);
    const float length = m_GroundCheckDistance + m_GroundCheckDistanceOffset;
    float heightSum = p.y;
    Vector3 normalSum{0};
    bool anyHit = false;

    std::vector<Vector3>& origins = m_Origins;
    origins.clear();
    // The offset turns with the character, but the lift is along world up, so a tilted character's
    // rays still start above his feet.
    for (const Vector3& o : GroundCheckOffset)
        origins.push_back(p + q * o + Vector3(0, m_GroundCheckDistance, 0));
    std::vector<RaycastHit>& hits = m_Hits;
    hits.resize(origins.size());
    Physics::RaycastEach(origins, Vector3(0, -1, 0), hits, length, GroundMask, QueryTriggerInteraction::Ignore);
    for (size_t i = 0; i < origins.size(); ++i)
    {
        const RaycastHit& hit = hits[i];
        const bool found = hit.collider != nullptr;
        if (found)
        {
            heightSum += hit.point.y;
            normalSum += hit.normal;
            anyHit = true;
            if (m_CharacterController) m_CharacterController->SetWaterHit(hit.collider->gameObject().Layer() == waterLayer);
        }
        else
        {
            heightSum += p.y;
            if (m_CharacterController) m_CharacterController->SetWaterHit(false);
        }
        if (Debuging)
            Debug::DrawLine(origins[i], origins[i] + Vector3(0, -length, 0), found ? Color(0, 1, 0) : Color(1, 0, 0));
    }
    if (!anyHit) return false;

    const float dt = Time::DeltaTime();
    // Missed rays count as the character's own height and soften the pull. With four offsets, p.y
    // at 1 and two hits at 0.9, the target is 4.8 / 5 = 0.96.
    const float target = heightSum / static_cast<float>(GroundCheckOffset.size() + 1);
    // Exponential easing keeps the speed independent of frame rate: a PositionSpeed of 10 over
    // 0.02 s covers about 18% of the gap.
    const float k = math::Clamp01(1.0f - std::exp(-PositionSpeed * dt));
    m_Transform.SetPosition({p.x, p.y + (target - p.y) * k, p.z});

    if (HandleRotation)
    {
        const Vector3 normal = normalSum / static_cast<float>(GroundCheckOffset.size());
        // Opposing normals can cancel out, and a zero vector cannot be normalised.
        if (glm::length(normal) > 1e-6f)
        {
            const Quaternion tilt = glm::rotation(m_Transform.Up(), glm::normalize(normal));
            m_Transform.SetRotation(math::Slerp(q, tilt * q, dt * RotationSpeed));
        }
    }
    return true;
}
} // namespace game
