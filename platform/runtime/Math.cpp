/*
 * Rotation, angle and smoothing helpers on top of glm, taking and returning degrees. Euler and
 * EulerAngles must keep the same axis order to stay inverses, and RotateTowards builds on Angle
 * and Slerp. Nothing is stored here: SmoothDamp keeps its state in the caller's velocity.
 */
#include "platform/runtime/Math.h"

namespace platform::math
{
Quaternion AngleAxis(float degrees, const Vector3& axis)
{
    return glm::angleAxis(degrees * Deg2Rad, SafeNormalize(axis));
}

Quaternion Euler(const Vector3& d)
{
    // q = qY * qX * qZ: roll first, then pitch, then yaw.
    return AngleAxis(d.y, Up()) * AngleAxis(d.x, Right()) * AngleAxis(d.z, Forward());
}

// fmod keeps the sign, so -90 becomes 270. A tiny negative such as -1e-6 rounds to exactly 360
// after the addition, hence the last test.
static float Wrap360(float deg)
{
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vector3 EulerAngles(const Quaternion& qIn)
{
    const Quaternion q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; element m[col][row]. Pitch from the forward vector's height.
    const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinPitch);
    float y, z;
    // Both atan2 pairs carry a factor cos(pitch), which cancels here but vanishes within about 0.8
    // degrees of straight up or down.
    if (std::abs(sinPitch) < 0.9999f)
    {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        // Gimbal lock: put all of the remaining turn into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Vector3 SafeNormalize(const Vector3& v)
{
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : Vector3(0);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up)
{
    Vector3 z = SafeNormalize(forward);
    if (z == Vector3(0)) return Identity();
    Vector3 x = glm::cross(up, z);
    // Picks whichever axis is not nearly parallel to z, so the cross product cannot vanish.
    if (glm::length(x) < 1e-6f)
    {
        // Forward parallel to up: pick any perpendicular right vector.
        x = glm::cross(std::abs(z.x) < 0.9f ? Right() : Up(), z);
    }
    x = glm::normalize(x);
    const Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float Angle(const Quaternion& a, const Quaternion& b)
{
    // q and -q are the same rotation, hence abs; min keeps rounding from pushing acos out of its
    // domain.
    const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    // Rotations closer than about 0.16 degrees read as equal, which RotateTowards uses to finish
    // on its target and avoid dividing by zero.
    return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * Rad2Deg;
}

float Angle(const Vector3& a, const Vector3& b)
{
    const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-12f) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis)
{
    const float unsignedAngle = Angle(from, to);
    // The sign tells which side of the axis the turn lies on: Forward to Right about Up gives +90.
    const float s = glm::dot(axis, glm::cross(from, to));
    return s < 0 ? -unsignedAngle : unsignedAngle;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t)
{
    // Negating b keeps its rotation but selects the shorter arc.
    Quaternion end = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(glm::slerp(a, end, Clamp01(t)));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees)
{
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // 90 degrees apart with a limit of 30 gives t = 1/3.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float MoveTowards(float current, float target, float maxDelta)
{
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta)
{
    const Vector3 d = target - current;
    const float len = glm::length(d);
    // The zero test guards the division when maxDelta is negative.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

// The caller must pass the same velocity variable on every step, as it carries the spring's motion
// between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed)
{
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // Limits speed by shortening the pull: maxSpeed 10 and smoothTime 0.5 aim at most 5 units
    // away.
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float adjustedTarget = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float result = adjustedTarget + (change + temp) * e;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target))
    {
        result = target;
        velocity = dt > 0 ? (result - target) / dt : 0.0f;
    }
    return result;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float dt,
                   float maxSpeed)
{
    Vector3 r;
    // maxSpeed holds per axis, so a diagonal move can be faster.
    for (int i = 0; i < 3; ++i) r[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, dt, maxSpeed);
    return r;
}

float DeltaAngle(float current, float target)
{
    // From 350 to 10 the difference is -340, which becomes 20; one correction is enough because
    // fmod stays within a full turn.
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength)
{
    const float len = glm::length(v);
    return len > maxLength && len > 0 ? v / len * maxLength : v;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n)
{
    // Dividing by the squared length lets n have any length.
    const float sq = glm::dot(n, n);
    if (sq < 1e-12f) return v;
    return v - n * (glm::dot(v, n) / sq);
}
} // namespace platform::math
