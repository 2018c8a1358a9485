/*
 * Moves, turns and smooths transforms, and runs actions after a delay. The smoothing steps cover a
 * fraction of the remaining gap per call, so they suit per-frame use. The facing helpers build a
 * full look rotation and pass it through Heading, which keeps just the turn about the vertical
 * axis.
 */
#include "core/MevMethods.h"

#include "core/Mev_Log.h"
#include "platform/runtime/Time.h"

#include <cmath>

namespace game
{
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;
namespace math = platform::math;

platform::Task<void> MevMethods::ActionWithDelay(float delay, std::function<void()> action)
{
    const int milliseconds = static_cast<int>(delay * 1000.0f);
    co_await platform::Delay(milliseconds);
    if (action) action();
}

void MevMethods::Align(Transform& target, const Transform& AlighTo)
{
    target.SetPositionAndRotation(AlighTo.Position(), AlighTo.Rotation());
}

platform::Task<void> MevMethods::MoveToTarget(platform::Ref<Transform> player, platform::Ref<Transform> target,
                                              float tolerance, float speed)
{
    // The transforms may be destroyed while we wait a frame, so check before every pass.
    while (player && target)
    {
        // The clamp stops a long frame from overshooting: at speed 10 a 0.2 s frame gives 2, which
        // becomes 1 and lands on the target.
        const float k = math::Clamp01(platform::Time::DeltaTime() * speed);
        const Vector3 position = player->Position();
        player->SetPosition(position + (target->Position() - position) * k);
        player->SetRotation(math::Slerp(player->Rotation(), target->Rotation(), k));

        // While k is below 1 a step leaves part of the gap, so the tolerance ends the loop rather
        // than an exact match.
        if (math::Distance(player->Position(), target->Position()) <= tolerance &&
            math::Angle(player->Rotation(), target->Rotation()) <= tolerance)
        {
            Mev_Log::LogEvent(player.Get(), "MoveToTarget reached ", target->Name());
            co_return;
        }
        co_await platform::Yield();
    }
}

float MevMethods::Damp(float source, float target, float speed, float dt)
{
    // At speed 5 and dt 0.1 k is about 0.393, so 0 moves to 3.93 on the way to 10; two steps of
    // 0.05 end at the same value. A negative speed or dt is clamped to no movement.
    const float k = math::Clamp01(1.0f - std::exp(-speed * dt));
    return source + (target - source) * k;
}

Quaternion MevMethods::Damp(const Quaternion& source, const Quaternion& target, float speed, float dt)
{
    return math::Slerp(source, target, 1.0f - std::exp(-speed * dt));
}

Quaternion MevMethods::Heading(Quaternion q)
{
    q.x = 0;
    q.z = 0;
    // Dropping x and z shortens the quaternion, so it must be scaled back to length 1: y = w = 0.5
    // has length 0.707, and both become 0.707, a 90 degree turn.
    const float length = std::sqrt(q.y * q.y + q.w * q.w);
    // Looking straight up or down leaves no heading; keep the rotation sane instead of NaN.
    if (length < 1e-6f) return math::Identity();
    q.y /= length;
    q.w /= length;
    return q;
}

void MevMethods::LookAt(const Vector3& target, Transform& t)
{
    t.SetRotation(Heading(math::LookRotation(target - t.Position())));
}

void MevMethods::LookAtInverse(const Vector3& target, Transform& t)
{
    // The subtraction is swapped compared with LookAt, so the direction points away from the
    // target.
    t.SetRotation(Heading(math::LookRotation(t.Position() - target)));
}

void MevMethods::LookAt(const Vector3& target, Transform& t, float Smoothness)
{
    const Quaternion heading = Heading(math::LookRotation(target - t.Position()));
    t.SetRotation(math::Slerp(t.Rotation(), heading, 1.0f - std::exp(platform::Time::DeltaTime() * -Smoothness)));
}
} // namespace game
