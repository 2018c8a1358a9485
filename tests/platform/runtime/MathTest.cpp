#include "platform/runtime/Math.h"

#include <gtest/gtest.h>

using namespace platform;

namespace
{
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Math, EulerAppliesRollThenPitchThenYaw)
{
    // Yaw 90 turns forward (+Z) to +X; pitch 90 turns forward down (-Y).
    ExpectNear(math::Euler(0, 90, 0) * math::Forward(), {1, 0, 0});
    ExpectNear(math::Euler(90, 0, 0) * math::Forward(), {0, -1, 0});
    // With roll and yaw both 90, the right vector first rolls to +Y, and stays up under yaw.
    ExpectNear(math::Euler(0, 90, 90) * math::Right(), {0, 1, 0});
    const Quaternion q = math::Euler(30, 45, 10);
    ExpectNear(math::EulerAngles(q), {30, 45, 10}, 1e-3f);
}

TEST(Math, LookRotationPointsForwardAlongTheDirectionWithUpKeptUp)
{
    const Quaternion q = math::LookRotation({1, 0, 1});
    ExpectNear(q * math::Forward(), glm::normalize(Vector3(1, 0, 1)));
    ExpectNear(q * math::Up(), {0, 1, 0});
    ExpectNear(math::LookRotation({0, 0, 0}) * math::Forward(), {0, 0, 1});
    ExpectNear(math::LookRotation({0, 1, 0}) * math::Forward(), {0, 1, 0}); // parallel to up
}

TEST(Math, AnglesAndDeltas)
{
    EXPECT_NEAR(math::Angle(math::Identity(), math::Euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(math::DeltaAngle(350, 10), 20.0f, 1e-4f);
    EXPECT_NEAR(math::SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90.0f, 1e-3f);
}
