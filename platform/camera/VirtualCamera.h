#pragma once
// A virtual camera placed by its body (where it stands) and its aim (where it looks).
#include "platform/camera/VirtualCameraBase.h"
#include "platform/runtime/Object.h"

namespace platform
{
class Transform;

struct LensSettings
{
    /// Vertical field of view. [Units: degrees] [Limit: 1-179]
    float fieldOfView = 60;
};

/// Stands behind and above the follow target, turning with it, like a camera on a shoulder rig.
/// Damping times are the seconds to cover nearly all (99%) of the way to where the rig wants to be.
struct ThirdPersonFollow
{
    /// Lag of the target point along the target's own right, up and forward axes. [Units: s]
    Vector3 damping{0.1f, 0.5f, 0.3f};
    /// The shoulder, from the target in its own axes; x is mirrored by cameraSide. [Units: m]
    Vector3 shoulderOffset{0.5f, -0.4f, 0};
    /// From the shoulder up to the hand that holds the camera. [Units: m]
    float verticalArmLength = 0.4f;
    /// 0 left shoulder, 1 right shoulder. [Limit: 0-1]
    float cameraSide = 1;
    /// From the hand back to the camera. [Units: m]
    float cameraDistance = 2;
    /// Layers that pull the camera in front of them; 0 turns collision off.
    int cameraCollisionFilter = 0;
    /// Clearance the camera keeps from those layers. [Units: m]
    float cameraRadius = 0.2f;
    /// How fast the camera is pulled in, and how slowly it goes back out. [Units: s]
    float dampingIntoCollision = 0;
    float dampingFromCollision = 2;
};

/// Turns the camera so the look-at target sits at a point of the screen.
struct Composer
{
    /// Aim point in the target's own axes. [Units: m]
    Vector3 trackedObjectOffset{0};
    /// Where the target should appear: (0, 0) bottom-left, (1, 1) top-right.
    Vector2 screenPosition{0.5f, 0.5f};
    /// [Units: s]
    float horizontalDamping = 0.5f;
    float verticalDamping = 0.5f;
};

class VirtualCamera final : public VirtualCameraBase
{
public:
    enum class Body : uint8_t
    {
        /// Stays where its object is.
        DoNothing,
        ThirdPersonFollow
    };
    enum class Aim : uint8_t
    {
        /// Keeps the body's rotation: its object's, or the follow target's with a third-person body.
        DoNothing,
        Composer
    };

    // --- Editor values ---
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    LensSettings lens;
    Body body = Body::DoNothing;
    Aim aim = Aim::DoNothing;
    ThirdPersonFollow thirdPersonFollow;
    Composer composer;

    Transform* TrackedTarget() const override;

protected:
    /// Also moves its own object to the computed pose (without the shake).
    void UpdateCameraState(float dt) override;

private:
    void PlaceThirdPerson(float dt, Vector3& position, Quaternion& rotation);
    Quaternion Compose(float dt, const Vector3& position, const Quaternion& current) const;

    Vector3 m_dampedTarget{0};
    float m_distance = 0;
};
} // namespace platform
