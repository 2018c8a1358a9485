// Renders tiny scenes into an off-screen GL context and checks pixels against expected colours.
#include "platform/app/Window.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Debug.h"
#include "platform/render/DecalProjector.h"
#include "platform/render/FullScreenPass.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "support/OffscreenGl.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>

using namespace platform;

namespace
{
constexpr int kW = 64, kH = 48;

struct Rgb
{
    int r, g, b;
};

std::ostream& operator<<(std::ostream& o, const Rgb& c)
{
    return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

::testing::AssertionResult Near(const Rgb& got, const Rgb& want, int tolerance = 6)
{
    // Each channel is compared on its own. The margin absorbs rounding: a half may be read back as
    // 127 or 128.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

class Pixels : public ::testing::Test
{
protected:
    // Without a GL context the test is skipped, not failed. Once a context exists, an engine that
    // does not start is a real failure.
    void SetUp() override
    {
        std::string error;
        if (!m_gl.OpenWindow(kW, kH, "pixel test", error)) GTEST_SKIP() << "no GL context can be made here: " << error;
        ASSERT_TRUE(m_gl.StartEngine(error)) << error;
    }

    // A camera at (0, 0, -5) looking along +Z (unless moved), a blue background, then `build`.
    void BuildScene(const std::function<void()>& build)
    {
        // The camera is made before build runs, so a test's builder may already move it or change
        // its clear colour. build is captured by reference, so the scene has to be built before
        // this call returns.
        SceneManager::Register("pixels", 0,
                               [&]
                               {
                                   GameObject& g = GameObject::Create("camera");
                                   camera = &g.AddComponent<Camera>();
                                   camera->SetClearColor({0, 0, 1, 1});
                                   g.transform().SetPosition({0, 0, -5});
                                   build();
                               });
        SceneManager::LoadScene("pixels");
    }

    // Reads the picture back after the last frame only; At and AtWorld use that copy until the
    // next call. A failed assert leaves this helper, not the test.
    void Render(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            m_gl.engine().Frame();
        int w = 0, h = 0;
        ASSERT_TRUE(Renderer::Get().ReadPixels(m_pixels, w, h));
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
    }

    /// Column x, row y counted from the top, as in the screenshot.
    Rgb At(int x, int y) const
    {
        // Four bytes per pixel, rows from the top: At(1, 1) starts at byte (64 + 1) * 4 = 260.
        // Alpha is dropped. Render must have filled the buffer first.
        const uint8_t* p = &m_pixels[static_cast<size_t>((y * kW + x) * 4)];
        return {p[0], p[1], p[2]};
    }
    /// The pixel where the camera sees a world point.
    Rgb AtWorld(const Vector3& p) const
    {
        // Screen points count y from the bottom and At counts rows from the top, so y = 0 becomes
        // row 47. Points outside the picture are clamped to its edge, which keeps the index within
        // the buffer.
        const Vector3 s = camera->WorldToScreenPoint(p);
        return At(std::clamp(static_cast<int>(s.x), 0, kW - 1),
                  std::clamp(kH - 1 - static_cast<int>(s.y), 0, kH - 1));
    }

    // Each call makes its own Mesh::Box, so two of these boxes do not share a mesh even when they
    // share a material. The instancing test counts on that.
    static GameObject& Box(Vector3 at, const std::shared_ptr<Material>& m, Vector3 scale = Vector3(1))
    {
        GameObject& g = GameObject::Create("box");
        g.transform().SetPosition(at);
        g.transform().SetLocalScale(scale);
        g.AddComponent<MeshRenderer>(Mesh::Box(), m);
        return g;
    }

    Camera* camera = nullptr;
    std::vector<uint8_t> m_pixels;

private:
    test::OffscreenGl m_gl;
};

// Passing false turns lighting off, so a pixel shows the colour itself and can be compared
// directly.
std::shared_ptr<Material> Unlit(Color c)
{
    return Material::Create(c, false);
}
} // namespace

TEST_F(Pixels, UnlitShapesLandWhereTheCameraMathSays)
{
    GameObject* red = nullptr;
    BuildScene(
        [&]
        {
            red = &Box({0, 0, 0}, Unlit({1, 0, 0}));
            Box({2.2f, 0, 0}, Unlit({0, 1, 0}), Vector3(0.8f)); // right of centre
            Box({0, 1.6f, 0}, Unlit({1, 1, 0}), Vector3(0.6f)); // above centre
        });
    Render();
    EXPECT_TRUE(Near(At(kW / 2, kH / 2), {255, 0, 0}));
    EXPECT_TRUE(Near(At(1, 1), {0, 0, 255})) << "the clear colour around the shapes";
    // A box scaled to 0.8 has its front face at z = -0.4, and the sample is taken on that face,
    // where the camera sees it. The yellow box at 0.6 is sampled at -0.3 for the same reason.
    EXPECT_TRUE(Near(AtWorld({2.2f, 0, -0.4f}), {0, 255, 0}));
    EXPECT_GT(camera->WorldToScreenPoint({2.2f, 0, 0}).x, kW / 2) << "+X is on the right";
    EXPECT_TRUE(Near(AtWorld({0, 1.6f, -0.3f}), {255, 255, 0}));
    EXPECT_LT(kH - camera->WorldToScreenPoint({0, 1.6f, 0}).y, kH / 2) << "+Y is in the upper rows";

    // Interpolated bodies: the drawing pose wins over the simulated one.
    red->transform().SetRenderOverride(glm::translate(Matrix4(1), Vector3(-2.2f, 0, 0)));
    Render();
    // Only the drawing moved: the box shows at the override, its front face at z = -0.5, and the
    // centre where its transform still stands shows the background.
    EXPECT_TRUE(Near(AtWorld({-2.2f, 0, -0.5f}), {255, 0, 0}));
    EXPECT_TRUE(Near(At(kW / 2, kH / 2), {0, 0, 255}));
}

TEST_F(Pixels, SunlightAmbientAndShadow)
{
    BuildScene(
        [this]
        {
            // 0.2 of 255 is 51, the value expected wherever the sun does not reach.
            RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
            camera->transform().SetPosition({0, 8, -8});
            camera->transform().LookAt({0, 0, 0});
            GameObject& ground = GameObject::Create("ground");
            ground.AddComponent<MeshRenderer>(Mesh::Plane({40, 40}), Material::Create(Color::White()));
            // The box covers -1 to 1 in x and z and floats from y = 1 to 3. With the sun straight
            // overhead its shadow has the same outline, so z = -0.5 is in shadow and x = 3 is not.
            Box({0, 2, 0}, Material::Create(Color::White()), Vector3(2)); // shades the origin
            GameObject& sun = GameObject::Create("sun");
            sun.transform().SetEulerAngles({90, 0, 0}); // shining straight down
            Light& light = sun.AddComponent<Light>();
            light.color = Color::White();
            light.shadowStrength = 1;
        });
    Render();
    // Ambient and sun together exceed 1, and the picture stops at 255.
    EXPECT_TRUE(Near(AtWorld({3, 0, 0}), {255, 255, 255})) << "ambient plus full sun";
    EXPECT_TRUE(Near(AtWorld({0, 0, -0.5f}), {51, 51, 51}, 8)) << "in the shadow: ambient only";
    // The box's side faces the sun edge-on: ambient only, no shadow needed.
    EXPECT_TRUE(Near(AtWorld({0, 1.5f, -1.01f}), {51, 51, 51}, 8));

    // Changed between two frames without rebuilding the scene, so the flag must be read again for
    // each frame.
    GameObject::Find("box")->GetComponent<MeshRenderer>()->castShadows = false;
    Render();
    EXPECT_TRUE(Near(AtWorld({0, 0, -0.5f}), {255, 255, 255}))
        << "a renderer that casts no shadow leaves the ground lit";
}

TEST_F(Pixels, FogBlendsTowardsTheFogColourWithDistance)
{
    BuildScene(
        []
        {
            RenderSettings::SetFog(true);
            RenderSettings::SetFogMode(FogMode::Linear);
            RenderSettings::SetFogColor({0, 1, 0, 1});
            RenderSettings::SetFogStartDistance(0);
            RenderSettings::SetFogEndDistance(10);
            Box({0, 0, 0}, Unlit({1, 0, 0})); // front face 4.5 m away: 45% fog
        });
    Render();
    // The red left is 0.55 * 255 = 140 and the green fog adds 0.45 * 255 = 115.
    EXPECT_TRUE(Near(At(kW / 2, kH / 2), {140, 115, 0}, 8));
    RenderSettings::SetFogMode(FogMode::Exponential);
    RenderSettings::SetFogDensity(0.5f);
    Render();
    // exp(-2.25) is about 0.105, which leaves 27 of red and 228 of fog.
    EXPECT_TRUE(Near(At(kW / 2, kH / 2), {27, 228, 0}, 8)) << "exp(-0.5 * 4.5) of the red left";
}

TEST_F(Pixels, PassChainRunsInOrderAndSkipsBrokenPasses)
{
    BuildScene([] { Box({0, 0, 0}, Unlit({1, 0, 0})); });
    // The snippets use fragColor, uv and _MainTex without declaring them, so the pass supplies
    // those. A uniform of their own, such as _Tint, they declare themselves.
    auto invert = FullScreenPass::Create(
        "invert", "void main() { fragColor = vec4(1.0 - texture(_MainTex, uv).rgb, 1.0); }");
    auto tint = FullScreenPass::Create(
        "tint", "uniform vec4 _Tint;\nvoid main() { fragColor = texture(_MainTex, uv) * _Tint; }");
    tint->SetColor("_Tint", {0.5f, 1, 1, 1});
    auto broken = FullScreenPass::Create("broken", "void main() { this is not glsl }");
    Renderer& r = Renderer::Get();
    r.AddPass(invert);
    // Placed between the two working passes on purpose: tint can get the inverted image only if
    // the broken pass hands it on unchanged.
    r.AddPass(broken);
    r.AddPass(tint);
    // Starts after the passes are made and added, so the error it catches is logged while
    // rendering.
    LogCapture log;
    Render();
    // (1, 0, 0) inverts to (0, 1, 1), and halving its red changes nothing. The blue background
    // becomes (1, 1, 0) and then (0.5, 1, 0), which shows the order better.
    EXPECT_TRUE(Near(At(kW / 2, kH / 2), {0, 255, 255})) << "red inverted, then tinted";
    EXPECT_TRUE(Near(At(1, 1), {128, 255, 0})) << "blue inverted to yellow, red halved";
    EXPECT_FALSE(broken->Error().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken"));
    invert->enabled = false;
    Render();
    // Without the inversion the tint works on the scene's own red: 255 * 0.5 is about 128.
    EXPECT_TRUE(Near(At(kW / 2, kH / 2), {128, 0, 0}));
    // The broken pass stayed in the chain for a second frame, but its message must not come again.
    EXPECT_EQ(log.Count("broken"), 1u) << "logged once";
}

TEST_F(Pixels, RenderScaleShrinksThe3DImageNotThePicture)
{
    BuildScene([] { Box({0, 0, 0}, Unlit({1, 0, 0})); });
    QualitySettings::SetRenderScale(0.5f);
    Render();
    // The scene is drawn at 32 x 24, while Render still asserts a 64 x 48 picture, so the result
    // is scaled up.
    EXPECT_EQ(Renderer::Get().SceneWidth(), kW / 2);
    EXPECT_EQ(Renderer::Get().SceneHeight(), kH / 2);
    EXPECT_TRUE(Near(At(kW / 2, kH / 2), {255, 0, 0}));
    EXPECT_TRUE(Near(At(1, 1), {0, 0, 255}));
}

TEST_F(Pixels, IdenticalRenderersShareOneInstancedCall)
{
    auto mesh = Mesh::Box();
    auto red = Unlit({1, 0, 0});
    BuildScene([&] { Box({0, 0, 0}, red); });
    Render();
    // Kept as a copy, to be compared with the figures of a later frame.
    const RenderStats one = Renderer::Get().LastFrameStats();
    // Lays the copies out in rows of 20. Copy 25 is at x = 5 * 0.1 - 1 = -0.5 and y = 1 * 0.1 -
    // 0.5 = -0.4; i / 20 is a whole-number division, done before the cast.
    for (int i = 0; i < 199; ++i)
    {
        GameObject& g = GameObject::Create("copy");
        g.transform().SetPosition(
            {static_cast<float>(i % 20) * 0.1f - 1, static_cast<float>(i / 20) * 0.1f - 0.5f, 1});
        g.AddComponent<MeshRenderer>(mesh, red);
    }
    Render();
    const RenderStats many = Renderer::Get().LastFrameStats();
    // The first box has its own mesh object; the 199 copies share one: one call more, not 199.
    EXPECT_EQ(many.drawCalls, one.drawCalls + 1);
    // Sharing a call saves calls, not triangles: every copy still counts its 12.
    EXPECT_EQ(many.triangles - one.triangles, 199 * 12);
    // One 4 x 4 float matrix takes 64 bytes, so 199 copies need at least 12736.
    EXPECT_GE(many.uploadBytes, 199 * 64) << "instance matrices are uploaded";
}

TEST_F(Pixels, DecalPaintsTheGroundInsideItsBox)
{
    BuildScene(
        [this]
        {
            camera->transform().SetPosition({0, 10, 0});
            camera->transform().SetEulerAngles({90, 0, 0}); // looking straight down, +Z up the screen
            GameObject& ground = GameObject::Create("ground");
            ground.AddComponent<MeshRenderer>(Mesh::Plane({40, 40}), Unlit({0.5f, 0.5f, 0.5f}));
            GameObject& d = GameObject::Create("decal");
            DecalProjector& decal = d.AddComponent<DecalProjector>();
            decal.color = {1, 0, 0, 1};
            // Centred on the origin, the box covers x from -2 to 2. So x = -1 falls in the left
            // half of the texture, 1 in the right half, and -3 outside.
            decal.size = {4, 2, 4};
            // Left half of the texture opaque, right half clear.
            std::vector<uint8_t> alpha = {255, 0, 255, 0};
            decal.texture = Texture::FromAlpha(2, 2, alpha);
            // Nearest filtering without mipmaps keeps a hard edge between the halves. Blending
            // would mix their alpha and change the sampled colours.
            decal.texture->filter = Texture::Filter::Nearest;
            decal.texture->mipmaps = false;
        });
    Render();
    EXPECT_TRUE(Near(AtWorld({-1, 0, 0}), {255, 0, 0})) << "the opaque half";
    EXPECT_TRUE(Near(AtWorld({1, 0, 0}), {128, 128, 128})) << "the clear half";
    EXPECT_TRUE(Near(AtWorld({-3, 0, 0}), {128, 128, 128})) << "outside the box";
    GameObject::Find("decal")->GetComponent<DecalProjector>()->fade = 0.5f;
    Render();
    // Half red over the 0.5 grey: (255 + 128) / 2 is about 191, and 128 / 2 = 64.
    EXPECT_TRUE(Near(AtWorld({-1, 0, 0}), {191, 64, 64}));
}

TEST_F(Pixels, ParticlesLinesAndTransparentSurfacesDrawOverTheScene)
{
    ParticleSystem* fx = nullptr;
    BuildScene(
        [&]
        {
            camera->SetClearColor({0, 0, 0, 1});
            GameObject& g = GameObject::Create("fx");
            fx = &g.AddComponent<ParticleSystem>();
            fx->rateOverTime = 0;
            // Added onto the black background, the particle shows exactly its own colour.
            fx->additive = true;
            auto white = Texture::FromPixels(1, 1, {255, 255, 255, 255});
            fx->texture = white;
            auto glass = Material::Create({0, 1, 0, 0.5f}, false);
            glass->transparent = true;
            // Covers y from -2 to -1, so the line at -0.5 and the particle from 0 to 1 stay clear
            // of it and each sample sees a single effect.
            Box({0, -1.5f, 0}, glass, {6, 1, 1});
        });
    ParticleSystem::EmitParams at;
    at.position = Vector3(0, 0.5f, 0);
    // An explicit zero velocity keeps the particle on its sample point while the frame steps it.
    at.velocity = Vector3(0);
    at.startSize = 1.0f;
    at.startColor = Color{1, 0.5f, 0, 1};
    fx->Emit(at, 1);
    for (float dy : {-0.06f, 0.0f, 0.06f}) // a few pixel rows, so rasterisation rules do not matter
        Debug::DrawLine({-10, -0.5f + dy, 0}, {10, -0.5f + dy, 0}, {1, 0, 1, 1}, 0, false);
    Render();
    EXPECT_TRUE(Near(AtWorld({0, 0.5f, 0}), {255, 128, 0}));
    EXPECT_TRUE(Near(AtWorld({-2, -0.5f, 0}), {255, 0, 255}, 40)) << "the line";
    EXPECT_TRUE(Near(AtWorld({-2, -1.5f, -0.5f}), {0, 128, 0})) << "half-transparent green over black";
    // Nothing is drawn again before this frame, so it shows whether the lines from the last one
    // remain.
    Render();
    EXPECT_TRUE(Near(AtWorld({-2, -0.5f, 0}), {0, 0, 0})) << "a line without duration is gone the next frame";
}

TEST_F(Pixels, TheTwoDLayerUsesBottomLeftPixelsClipsAndUprightTextures)
{
    BuildScene([] {});
    // A texture whose top row is red and bottom row is blue, drawn over the whole screen.
    auto tex = Texture::FromPixels(1, 2, {255, 0, 0, 255, 0, 0, 255, 255});
    tex->filter = Texture::Filter::Nearest;
    tex->mipmaps = false;
    // The arguments are the target in screen pixels, the part of the texture, a colour and the
    // texture. White leaves the texture's colours as they are.
    Canvas2D::DrawQuad({0, 0, kW, kH}, {0, 0, 1, 1}, Color::White(), tex);
    Canvas2D::DrawQuad({0, 0, 8, 8}, {0, 0, 1, 1}, {0, 1, 0, 1}); // bottom-left corner
    // Applies to later quads only; the two already queued stay whole. It leaves columns 48 to 63.
    Canvas2D::SetClip({kW - 16, 0, 16, kH});
    // Spans y from 20 to 28 counted from the bottom, which is rows 20 to 27 from the top. Row 24
    // is therefore inside it: white at column 60, but still the texture's blue at column 10, where
    // the clip cuts it.
    Canvas2D::DrawQuad({0, 20, kW, 8}, {0, 0, 1, 1}, {1, 1, 1, 1}); // only its right end survives
    Render();
    EXPECT_TRUE(Near(At(kW / 2, 2), {255, 0, 0})) << "the texture's top row at the top";
    EXPECT_TRUE(Near(At(kW / 2, kH - 12), {0, 0, 255}));
    EXPECT_TRUE(Near(At(3, kH - 3), {0, 255, 0}));
    EXPECT_TRUE(Near(At(kW - 4, kH - 24), {255, 255, 255}));
    EXPECT_TRUE(Near(At(10, kH - 24), {0, 0, 255})) << "clipped away";
    // No quad is queued for this frame, so the corner that was green shows the blue clear colour.
    Render();
    EXPECT_TRUE(Near(At(3, kH - 3), {0, 0, 255})) << "the layer is redrawn from scratch each frame";
}

TEST_F(Pixels, AChangedTextureBlockIsSentAloneAndCountedAsStreamed)
{
    BuildScene([] {});
    // Left half red, right half blue; then the top-right pixel turns green.
    auto tex = Texture::FromPixels(2, 2, {255, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 255, 255});
    tex->filter = Texture::Filter::Nearest;
    tex->mipmaps = false;
    Canvas2D::DrawQuad({0, 0, kW, kH}, {0, 0, 1, 1}, Color::White(), tex);
    // The first upload sends the whole texture. It gets a frame of its own so that the next
    // frame's figures hold the change alone.
    Render();
    const uint8_t green[] = {0, 255, 0, 255};
    // Block rows count from the top like the pixels, so (1, 0) is the top-right pixel.
    tex->SetPixelBlock({1, 0, 1, 1}, green, sizeof green);
    // The 2D layer starts empty each frame, so the quad has to be drawn again, with the same
    // values, or its own data would add to the bytes counted below.
    Canvas2D::DrawQuad({0, 0, kW, kH}, {0, 0, 1, 1}, Color::White(), tex);
    Render();
    // Each texel fills a quarter of the picture, 32 x 24 pixels. The samples below show that the
    // neighbours kept their colours.
    EXPECT_TRUE(Near(At(kW - 4, 4), {0, 255, 0}));
    EXPECT_TRUE(Near(At(kW - 4, kH - 4), {0, 0, 255}));
    EXPECT_TRUE(Near(At(4, 4), {255, 0, 0}));
    // One RGBA pixel is 4 bytes; sending the whole 2 x 2 texture again would be 16.
    const RenderStats& stats = Renderer::Get().LastFrameStats();
    // The same quad as last frame streams nothing; the one changed pixel is all that is sent.
    EXPECT_EQ(stats.uploadBytes, 4);
    EXPECT_EQ(stats.streamedBytes, 4) << "a change after the first upload is paid in its frame";
}
