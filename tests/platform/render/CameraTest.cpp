/*
 * Checks camera projection math and the choice of the main camera. The math tests share a fixture
 * that fixes the screen size and creates one camera, then convert points between world, screen and
 * viewport space and compare the results with hand-worked values, with the reverse conversion or
 * with the matrices used for drawing. The last test builds its own scene and switches cameras on
 * and off to see which one Camera::Main returns.
 */
#include "platform/render/Camera.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/GameObject.h"
#include "support/World.h"

#include <gtest/gtest.h>

using namespace platform;

namespace
{
class CameraMath : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Pixel expectations such as 640 and 360 are half of this size, so it has to be set before
        // a test converts anything.
        Screen::SetSize(1280, 720);
        world.LoadScene("cameras",
                        [this]
                        {
                            GameObject& g = GameObject::Create("cam");
                            cam = &g.AddComponent<Camera>();
                        });
    }
    // The screen size outlives the test's World, and one test changes it to 800 x 600; restoring
    // it keeps that from leaking into whatever runs next.
    void TearDown() override { Screen::SetSize(1280, 720); }
    test::World world;
    Camera* cam = nullptr;
};

// Removes the part of the offset that lies along the ray and measures the rest. For a ray from the
// origin along +Z and p = (3, 4, 10), the dot product is 10, (3, 4, 0) remains and the distance is
// 5. The direction must have unit length, and a point behind the origin counts as if the ray were
// a full line.
float DistanceToRay(const Ray& r, const Vector3& p)
{
    const Vector3 d = p - r.origin;
    return glm::length(d - r.direction * glm::dot(d, r.direction));
}
} // namespace

TEST_F(CameraMath, ScreenAxesFollowEngineConventions)
{
    // +X right, +Y up, screen origin bottom-left, z the distance in front.
    const Vector3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 640, 1e-3);
    EXPECT_NEAR(centre.y, 360, 1e-3);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 640);
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 360);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -3}).z, 0) << "points behind the camera have negative depth";

    // The top edge of the view at distance d sits at d * tan(fov / 2).
    const float top = 10 * std::tan(glm::radians(30.0f));
    // 10 * tan(30°) is about 5.77, the half height seen at distance 10 with the default 60° view,
    // so this point lands on the top row and at viewport height 1.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 10}).y, 720, 0.05);
    EXPECT_NEAR(cam->WorldToViewportPoint({0, top, 10}).y, 1, 1e-4);
}

TEST_F(CameraMath, ConversionsInvertEachOtherForATurnedCamera)
{
    cam->transform().SetPosition({3, 4, -2});
    cam->transform().SetEulerAngles({20, 130, 5});
    cam->SetFieldOfView(47);
    // Changes the aspect from 16:9 to 4:3 after the camera exists, so conversions that kept the
    // old size would miss.
    Screen::SetSize(800, 600);
    for (const Vector3& local : {Vector3(0, 0, 4), Vector3(2, -1, 9), Vector3(-3, 2, 6)})
    {
        // Points are given in camera space and then moved to the world, which keeps them in front
        // however the camera is turned.
        const Vector3 p = cam->transform().TransformPoint(local);
        const Vector3 s = cam->WorldToScreenPoint(p);
        ASSERT_GT(s.z, 0) << "test point must be in front";
        // s.z carries the distance in front of the camera; without it a pixel names only a ray,
        // not a point.
        const Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(glm::length(back - p), 0, 1e-3);

        const Ray ray = cam->ScreenPointToRay({s.x, s.y});
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
        EXPECT_NEAR(DistanceToRay(ray, p), 0, 1e-3);
        // The ray starts on the near plane.
        EXPECT_NEAR(glm::dot(ray.origin - cam->transform().Position(), cam->transform().Forward()),
                    cam->NearClip(), 1e-4);
    }
    // The viewport centre lies on the forward axis whatever the field of view or aspect, so the
    // answer is simply 7 units ahead.
    const Vector3 ahead = cam->ViewportToWorldPoint({0.5f, 0.5f, 7});
    EXPECT_NEAR(glm::length(ahead - (cam->transform().Position() + cam->transform().Forward() * 7.0f)), 0,
                1e-4);
}

TEST_F(CameraMath, ProjectionMatchesTheScreenPointMath)
{
    // The renderer draws with these matrices: they must put a point where WorldToScreenPoint says.
    cam->transform().SetPosition({1, 2, 3});
    cam->transform().SetEulerAngles({10, -40, 0});
    const Vector3 p{-2, 1, 9};
    const Vector4 clip = cam->ProjectionMatrix() * cam->RenderViewMatrix() * Vector4(p, 1);
    const Vector3 s = cam->WorldToScreenPoint(p);
    // Dividing by w gives -1 to 1, which is scaled to 0 to 1 and then to pixels; a value of 0
    // lands on 640.
    EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * 1280, s.x, 1e-2);
    EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * 720, s.y, 1e-2);
}

TEST(CameraMain, PrefersTheTaggedActiveCamera)
{
    test::World world;
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    world.LoadScene("cams",
                    [&]
                    {
                        first = &GameObject::Create("first").AddComponent<Camera>();
                        GameObject& g = GameObject::Create("main");
                        g.SetTag("MainCamera");
                        tagged = &g.AddComponent<Camera>();
                    });
    EXPECT_EQ(Camera::Main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first) << "a disabled tagged camera does not count";
    // Deactivating the object must count just like disabling the component did for the tagged
    // camera.
    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    tagged->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), tagged);
    // The first camera is still on an inactive object, so only the tagged one is listed.
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
}
