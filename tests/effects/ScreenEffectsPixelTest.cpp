// The shipped grading and blur shaders, drawn into an off-screen GL context and read back.
#include "support/OffscreenGl.h"

#include "content/effects/ScreenEffects.h"
#include "effects/ColorGrading.h"
#include "effects/RadialBlur.h"

#include "platform/app/Window.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{
using namespace platform;

// The view is 8 by 6 units, the same 4:3 shape as the image, so one unit covers about 8 pixels.
constexpr int kW = 64, kH = 48;
// Colours on the lookup grid (multiples of 1/15), so the graded colour is one texel of the strip.
constexpr int kCells[4][3] = {{12, 4, 3}, {3, 9, 5}, {5, 5, 12}, {14, 14, 13}};

// Opens a window, starts the engine and loads a scene of four coloured quads before each test.
// Tests then change the camera's effects and compare the images that Render returns.
class EffectPixels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        // A machine without GL skips the test, as a skip in SetUp keeps the test body from
        // running. Once a window is open, an engine that does not start is a failure.
        if (!m_gl.OpenWindow(kW, kH, "effect pixels", error)) GTEST_SKIP() << "no GL context can be made here: " << error;
        ASSERT_TRUE(m_gl.StartEngine(error)) << error;

        // Four unlit quads filling the view, one per colour.
        SceneManager::Register("effects", 0, [this] {
            GameObject& cam = GameObject::Create("Camera");
            auto& camera = cam.AddComponent<Camera>();
            camera.SetClearColor({0, 0, 0, 1});
            cam.transform().SetPosition({0, 0, -5});
            m_camera = cam;
            for (int i = 0; i < 4; ++i)
            {
                const Color c{kCells[i][0] / 15.0f, kCells[i][1] / 15.0f, kCells[i][2] / 15.0f, 1};
                GameObject& quad = GameObject::Create("Quad");
                // The remainder picks the column and the quotient the row: 0 is top left, 1 top
                // right, 2 bottom left, 3 bottom right. Quads of 4 by 3 at these centres meet at
                // the middle of the view.
                quad.transform().SetPosition({i % 2 ? 2.0f : -2.0f, i / 2 ? -1.5f : 1.5f, 0});
                quad.transform().SetLocalScale({4, 3, 0.1f});
                quad.AddComponent<MeshRenderer>(Mesh::Box(), Material::Create(c, false));
            }
        });
        SceneManager::LoadScene("effects");
    }

    // Runs a whole engine frame before reading back, so game time moves on with each call and a
    // blur pulse fades between two calls.
    std::vector<uint8_t> Render()
    {
        m_gl.engine().Frame();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(Renderer::Get().ReadPixels(rgba, w, h));
        return rgba;
    }

    /// Centre of quad `i`'s quarter of the image (rows from the top).
    static size_t QuadCentre(int i) { return static_cast<size_t>(((i / 2 ? 3 : 1) * kH / 4 * kW + (i % 2 ? 3 : 1) * kW / 4) * 4); }

    // Largest difference in red, green or blue between two images. Alpha, the fourth byte of each
    // pixel, is left out.
    static int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        int most = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (i % 4 != 3) most = std::max(most, std::abs(a[i] - b[i]));
        return most;
    }

    Ref<GameObject> m_camera;
    test::OffscreenGl m_gl;
};

TEST_F(EffectPixels, ContributionZeroLeavesTheImageUngradedAndOneGivesTheLookupColour)
{
    const std::vector<uint8_t> plain = Render();
    // 255 / 15 is 17, so a cell value of 12 is read back as 204.
    for (int i = 0; i < 4; ++i)
        ASSERT_NEAR(plain[QuadCentre(i)], kCells[i][0] * 17, 1) << "quad " << i << " fills its quarter";

    content::AddScreenEffects(*m_camera);
    auto* grading = m_camera->GetComponent<game::ColorGrading>();
    // The blur shares the pass chain, so it is set to 0 and what remains is the grading's doing.
    m_camera->GetComponent<game::RadialBlur>()->blurAMount = 0;
    grading->LUT = content::MoodLut(content::CityMood::DowntownSteel);
    grading->Contribution = 0;
    EXPECT_LE(MaxDifference(Render(), plain), 1) << "both passes run; neither changes the picture";

    grading->Contribution = 1;
    const std::vector<uint8_t> graded = Render();
    EXPECT_GT(MaxDifference(graded, plain), 20) << "the mood is visible";
    const Texture& lut = *grading->LUT;
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const auto [r, g, b] = kCells[i];
        // The strip is 16 tiles side by side, one per blue level, with red running across a tile
        // and green counted from the opposite end of the rows. Quad 0 with (12, 4, 3) reads column
        // 3 * 16 + 12 = 60, row 11.
        const Color want = lut.GetPixel(b * 16 + r, 15 - g);
        const uint8_t* got = &graded[QuadCentre(i)];
        EXPECT_NEAR(got[0], want.r * 255, 3);
        EXPECT_NEAR(got[1], want.g * 255, 3);
        EXPECT_NEAR(got[2], want.b * 255, 3);
    }

    grading->LUT = content::MoodLut(content::CityMood::Neutral);
    EXPECT_LE(MaxDifference(Render(), plain), 2) << "the neutral strip maps every colour to itself";
}

TEST_F(EffectPixels, ABlurPulseSmearsAlongLinesFromTheCentre)
{
    // Off centre, so the border between the left and right quads (now at column 24) does not run
    // through the centre of the screen, and samples taken towards the centre cross it.
    m_camera->transform().SetPosition({1, 0, -5});
    const std::vector<uint8_t> plain = Render();
    content::AddScreenEffects(*m_camera);
    // The pulse is started right before the next frame, while it is still close to its full
    // strength.
    m_camera->GetComponent<game::RadialBlur>()->Blur();
    const std::vector<uint8_t> blurred = Render();
    const auto at = [](int x, int y) { return static_cast<size_t>((y * kW + x) * 4); };
    EXPECT_NEAR(blurred[at(10, 10)], plain[at(10, 10)], 2) << "inside a quad the colour holds";
    // Column 23 is the last one of the left quad, and samples towards the centre at column 32
    // cross into the right one. Red falls there from 204 to 51, so even a modest mix exceeds 20.
    EXPECT_GT(std::abs(blurred[at(23, 1)] - plain[at(23, 1)]), 20) << "the right quad smears into the left";

    m_camera->GetComponent<game::RadialBlur>()->blurAMount = 0;
    EXPECT_LE(MaxDifference(Render(), plain), 1) << "without a pulse the image passes through";
}
TEST_F(EffectPixels, TheGpuTimesThePassChainWithinTheFrame)
{
    // GPU timings become available some frames after the work was issued, so several frames are
    // drawn before the statistics are read.
    for (int i = 0; i < 6; ++i)
        Render();
    const RenderStats plain = Renderer::Get().LastFrameStats();
    // A negative time means that nothing was measured.
    if (plain.gpuFrameMs < 0) GTEST_SKIP() << "this driver cannot time the GPU";
    EXPECT_GT(plain.gpuFrameMs, 0);
    EXPECT_LT(plain.gpuPostMs, plain.gpuFrameMs * 0.5f) << "no passes: next to nothing";

    content::AddScreenEffects(*m_camera);
    m_camera->GetComponent<game::RadialBlur>()->Blur();
    // Draws again so that the statistics read below come from frames with the passes, not from the
    // plain ones.
    for (int i = 0; i < 6; ++i)
        Render();
    const RenderStats effects = Renderer::Get().LastFrameStats();
    EXPECT_GT(effects.gpuPostMs, 0);
    EXPECT_LT(effects.gpuPostMs, effects.gpuFrameMs);
}
} // namespace
