// World-space canvases in a real GL context: hidden where the 3D image is nearer, drawn elsewhere.
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/OffscreenGl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace platform;

namespace
{
// The window size, which At also uses to turn a screen point into a pixel index.
constexpr int kW = 64, kH = 48;

// The order matters: SetUp opens the GL context and starts the engine, the test's scene sets
// m_camera, Render fills m_pixels, and then At can read colours.
class WorldSpacePixels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        // A machine without GL skips the test, while an engine that fails to start on a working
        // context is a failure.
        if (!m_gl.OpenWindow(kW, kH, "world-space ui", error)) GTEST_SKIP() << "no GL context can be made here: " << error;
        ASSERT_TRUE(m_gl.StartEngine(error)) << error;
    }

    /// A red 1 m square bar at `at`, facing the camera.
    static void Bar(const Vector3& at)
    {
        GameObject& bar = GameObject::Create("Bar");
        // 100 units at a scale of 0.01 make the 1 m side.
        bar.AddComponent<RectTransform>().sizeDelta = {100, 100};
        bar.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
        bar.transform().SetPosition(at);
        bar.transform().SetLocalScale(Vector3(0.01f));
        DefaultControls::CreateImage("Fill", bar.transform(), {100, 100}).color = {1, 0, 0, 1};
    }

    // Column x, row y from the top.
    std::array<int, 3> At(const Vector3& world) const
    {
        const Vector3 s = m_camera->WorldToScreenPoint(world);
        // Screen y counts from the bottom and pixel rows from the top, so y 0 becomes row 47.
        // Clamping keeps the index inside the image.
        const int x = std::clamp(static_cast<int>(s.x), 0, kW - 1), y = std::clamp(kH - 1 - static_cast<int>(s.y), 0, kH - 1);
        // Four bytes per pixel; the fourth is left out of the result.
        const uint8_t* p = &m_pixels[static_cast<size_t>((y * kW + x) * 4)];
        return {p[0], p[1], p[2]};
    }

    void Render()
    {
        for (int i = 0; i < 2; ++i) m_gl.engine().Frame();
        int w = 0, h = 0;
        ASSERT_TRUE(Renderer::Get().ReadPixels(m_pixels, w, h));
    }

    // Null until the scene is built, so At must not be called before that.
    Camera* m_camera = nullptr;
    std::vector<uint8_t> m_pixels;

private:
    test::OffscreenGl m_gl;
};
} // namespace

TEST_F(WorldSpacePixels, ABarBehindAWallIsHiddenAndOneInFrontShows)
{
    SceneManager::Register("bars", 0, [&] {
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        m_camera = &cam.AddComponent<Camera>();
        m_camera->SetClearColor({0, 0, 1, 1});
        cam.transform().SetPosition({0, 0, -5});
        // A green wall across the left half, 3 m from the camera.
        GameObject& wall = GameObject::Create("Wall");
        // The wall spans x -3 to 0. The line of sight to the bar at x -1 crosses it at x -0.6,
        // well inside, while the bar at x 1 stays clear.
        wall.transform().SetPosition({-1.5f, 0, -2});
        wall.transform().SetLocalScale({3, 4, 0.2f});
        wall.AddComponent<MeshRenderer>(Mesh::Box(), Material::Create({0, 1, 0, 1}, false));
        Bar({-1, 0, 0}); // behind the wall
        Bar({1, 0, 0});  // in the open
        // Raised so that its lower edge is at 0.1, off the line of sight to the bar behind the
        // wall.
        Bar({-1, 0.6f, -3.5f}); // between the camera and the wall
    });
    SceneManager::LoadScene("bars");
    Render();

    const auto hidden = At({-1, 0, 0}), shown = At({1, 0, 0}), before = At({-1, 0.6f, -3.5f});
    EXPECT_LT(hidden[0], 40) << "the bar behind the wall shows through";
    // Strong green proves the wall was drawn here; low red alone would also fit the blue
    // background.
    EXPECT_GT(hidden[1], 200);
    EXPECT_GT(shown[0], 200);
    EXPECT_LT(shown[2], 40);
    EXPECT_GT(before[0], 200) << "a bar in front of the wall is hidden";
    EXPECT_LT(before[1], 40);
}
