#pragma once
// Movement, rotation, smoothing and delay helpers the whole game calls.
#include "platform/runtime/Math.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/Transform.h"

#include <functional>
#include <limits>
#include <ranges>

namespace game
{
class MevMethods
{
public:
    // --- Delays ---
    /// Calls `action` (may be empty) after `delay` seconds of real time, truncated to whole
    /// milliseconds; pausing the game does not stretch the wait. [Units: s]
    static platform::Task<void> ActionWithDelay(float delay, std::function<void()> action);

    // --- Placement ---
    /// Puts `target` on `AlighTo`'s world position and rotation in one step.
    static void Align(platform::Transform& target, const platform::Transform& AlighTo);
    /// Eases `player` onto `target`'s pose once per frame until both the distance (m) and the
    /// angle (degrees) are within `tolerance`; ends early when either transform is gone.
    static platform::Task<void> MoveToTarget(platform::Ref<platform::Transform> player,
                                             platform::Ref<platform::Transform> target, float tolerance,
                                             float speed);

    // --- Smoothing ---
    /// Frame-rate independent approach: source + (target - source) * (1 - e^(-speed * dt)).
    static float Damp(float source, float target, float speed, float dt);
    static platform::Quaternion Damp(const platform::Quaternion& source, const platform::Quaternion& target,
                                     float speed, float dt);

    // --- Facing (about the vertical axis only) ---
    /// Turns `t` towards `target`'s horizontal direction.
    static void LookAt(const platform::Vector3& target, platform::Transform& t);
    /// Turns `t`'s back to `target`.
    static void LookAtInverse(const platform::Vector3& target, platform::Transform& t);
    /// Eases `t`'s heading towards `target`; meant to be called every frame.
    static void LookAt(const platform::Vector3& target, platform::Transform& t, float Smoothness);

    // --- Queries ---
    /// Transform of the component (normally a collider) nearest to `from`; the earliest wins a tie.
    /// Nothing for an empty range.
    template <std::ranges::input_range R>
    static platform::Transform* GetClosestTranfrom(const R& obj, const platform::Transform& from)
    {
        float bestDistance = std::numeric_limits<float>::infinity();
        platform::Transform* best = nullptr;
        const platform::Vector3 origin = from.Position();
        for (const auto& collider : obj)
        {
            platform::Transform& candidate = collider->transform();
            const float d = platform::math::Distance(candidate.Position(), origin);
            if (bestDistance > d)
            {
                best = &candidate;
                bestDistance = d;
            }
        }
        return best;
    }

    template <class T>
    static T BoolCondition(bool Condition, T p, T n)
    {
        return Condition ? p : n;
    }

private:
    /// `q` with its x and z parts dropped, renormalised: its heading alone.
    static platform::Quaternion Heading(platform::Quaternion q);
};
} // namespace game
