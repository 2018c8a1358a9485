#pragma once
// Engine math: +Y up, +Z forward, +X right; metres, seconds, degrees in Euler values.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace platform
{
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// RGBA colour, components in [0, 1].
struct Color
{
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

/// A half-line: camera picking, physics queries.
struct Ray
{
    Vector3 origin{0};
    /// Unit length when made by the engine.
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Axis-aligned rectangle; (x, y) is its minimum corner.
struct Rect
{
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

namespace math
{
inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;

inline Vector3 Forward() { return {0, 0, 1}; }
inline Vector3 Up() { return {0, 1, 0}; }
inline Vector3 Right() { return {1, 0, 0}; }
inline Quaternion Identity() { return {1, 0, 0, 0}; }

/// Rotation from Euler angles in degrees: roll about Z, then pitch about X, then yaw about Y.
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler({x, y, z}); }
/// Euler angles in degrees, each in [0, 360), inverse of Euler().
Vector3 EulerAngles(const Quaternion& q);
/// Rotation whose +Z points along `forward` and whose +Y leans toward `up`. Zero forward gives identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = {0, 1, 0});
/// Rotation of `degrees` about `axis`.
Quaternion AngleAxis(float degrees, const Vector3& axis);
/// Angle between two rotations in degrees.
float Angle(const Quaternion& a, const Quaternion& b);
/// Angle between two vectors in degrees.
float Angle(const Vector3& a, const Vector3& b);
/// Signed angle from `from` to `to` about `axis`, degrees in [-180, 180].
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
/// Spherical interpolation, `t` clamped to [0, 1], shortest path.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
/// Rotates from `from` toward `to` by at most `maxDegrees`.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
/// Moves `current` toward `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
/// Critically damped spring toward `target` (game-engine SmoothDamp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = INFINITY);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float dt,
                   float maxSpeed = INFINITY);
/// Shortest difference between two angles in degrees, in [-180, 180].
float DeltaAngle(float current, float target);
/// Vector with its length limited to `maxLength`.
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
/// Projection of `v` onto the plane with normal `n`.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n);
/// Normalised vector, or zero for a (near) zero vector.
Vector3 SafeNormalize(const Vector3& v);
inline float Magnitude(const Vector3& v) { return glm::length(v); }
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
} // namespace math
} // namespace platform
