// The renderer's front end, headless: what a frame would draw, in which order and in how many calls.
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/GameObject.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace
{
// Builds a scene with one camera and then reads the DrawList the renderer returns, so batches,
// order and instance data can be checked as plain values. Tests change renderers, lights or the
// camera after Load and call BuildDrawList again to see the effect.
class DrawListTest : public ::testing::Test
{
protected:
    // A camera at the origin looking along +Z, then `build`.
    void Load(const std::function<void()>& build)
    {
        world.LoadScene("draw list",
                        [&]
                        {
                            camera = &GameObject::Create("camera").AddComponent<Camera>();
                            build();
                        });
    }

    // Returns the renderer so that a test can change its flags, such as receiveShadows, right
    // after creating it.
    static MeshRenderer& Box(Vector3 at, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& m)
    {
        GameObject& g = GameObject::Create("box");
        g.transform().SetPosition(at);
        return g.AddComponent<MeshRenderer>(mesh, m);
    }

    // Reads the translation column of the k-th matrix of a batch. It fits streamed batches only:
    // surfaces that have kept still have their matrices in stillInstances, not in view.instances.
    static Vector3 InstancePosition(const CameraView& view, const DrawBatch& b, uint32_t k = 0)
    {
        return Vector3(view.instances.at(b.firstInstance + k)[3]);
    }

    test::World world;
    Camera* camera = nullptr;
    std::shared_ptr<Mesh> box = Mesh::Box();
};
} // namespace

TEST_F(DrawListTest, CullsWhatTheCameraCannotSee)
{
    struct Case
    {
        const char* what;
        Vector3 at;
        int layer;
        bool drawn;
    };
    // The straddling box has its centre 0.34 m outside the edge (10 * tan(30°) * 16 / 9 = 10.26),
    // so culling has to go by the bounds; a test of centres would drop it.
    const Case cases[] = {
        {"in front", {0, 0, 10}, 0, true},
        {"straddling the left edge", {-10.6f, 0, 10}, 0, true}, // the edge is 10.26 m out at 16:9
        {"beside the view", {-30, 0, 10}, 0, false},
        {"behind", {0, 0, -10}, 0, false},
        {"beyond the far plane", {0, 0, 1200}, 0, false},
        {"on a layer the camera leaves out", {0, 0, 10}, 5, false},
    };
    std::vector<MeshRenderer*> renderers;
    Load(
        [&]
        {
            for (const Case& c : cases)
            {
                // A material of its own for each box keeps them from merging and lets the loop
                // below recognise a box by its material pointer.
                renderers.push_back(&Box(c.at, box, Material::Create()));
                renderers.back()->gameObject().SetLayer(c.layer);
            }
        });
    // Clears bit 5 and leaves the other layers visible, so only the last case is affected by the
    // mask.
    camera->SetCullingMask(~(1 << 5));

    const DrawList& list = Renderer::Get().BuildDrawList();
    ASSERT_EQ(list.cameras.size(), 1u);
    const CameraView& view = list.cameras[0];
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        bool found = false;
        for (const DrawBatch& b : view.opaque)
            found |= b.material == renderers[i]->material.get();
        EXPECT_EQ(found, cases[i].drawn) << cases[i].what;
    }
}

TEST_F(DrawListTest, MergesSameMeshAndMaterialIntoOneCall)
{
    auto red = Material::Create({1, 0, 0, 1}), blue = Material::Create({0, 0, 1, 1});
    auto sphere = Mesh::Sphere();
    Load(
        [&]
        {
            for (int i = 0; i < 3; ++i)
                Box({static_cast<float>(i), 0, 10}, box, red);
            Box({0, 2, 10}, box, blue);
            Box({0, -2, 10}, sphere, red);
            // Same mesh and material as the three red boxes, but the receive flag belongs to the
            // whole call, so this box needs one of its own.
            Box({1, -2, 10}, box, red).receiveShadows = false;
        });

    const CameraView& view = Renderer::Get().BuildDrawList().cameras.at(0);
    ASSERT_EQ(view.opaque.size(), 4u) << "three red boxes, the blue box, the sphere, the box not receiving";
    int merged = 0;
    for (const DrawBatch& b : view.opaque)
        if (b.count == 3)
        {
            ++merged;
            EXPECT_EQ(b.mesh, box.get());
            EXPECT_EQ(b.material, red.get());
            EXPECT_TRUE(b.receiveShadows);
            for (uint32_t k = 0; k < 3; ++k)
                EXPECT_FLOAT_EQ(InstancePosition(view, b, k).z, 10.0f) << "each instance keeps its own matrix";
        }
        else
            EXPECT_EQ(b.count, 1u);
    // Guards against the loop passing because no batch of three was found at all.
    EXPECT_EQ(merged, 1);
}

TEST_F(DrawListTest, SortsCamerasByDepthAndBlendedSurfacesFarToNear)
{
    auto glass = Material::Create({1, 1, 1, 0.5f});
    glass->transparent = true;
    Camera* overlay = nullptr;
    Load(
        [&]
        {
            // Created in neither near-to-far nor far-to-near order, so the expected 30, 15, 8 can
            // only come from sorting.
            for (float z : {8.0f, 30.0f, 15.0f})
                Box({0, 0, z}, box, glass);
            overlay = &GameObject::Create("overlay camera").AddComponent<Camera>();
            // Created after the main camera but given a lower depth, so creation order would put
            // the two the wrong way round. The clear mode set below then serves to tell which view
            // is which.
            overlay->SetDepth(-1);
            overlay->SetClearFlags(Camera::ClearMode::DepthOnly);
        });

    const DrawList& list = Renderer::Get().BuildDrawList();
    ASSERT_EQ(list.cameras.size(), 2u);
    EXPECT_EQ(list.cameras[0].clear, Camera::ClearMode::DepthOnly) << "the lower depth draws first";
    const CameraView& view = list.cameras[1];
    EXPECT_TRUE(view.opaque.empty());
    ASSERT_EQ(view.transparent.size(), 3u);
    // Starts beyond any box so that the first comparison passes; after that each z must be
    // strictly smaller than the one before.
    float last = 1e9f;
    for (const DrawBatch& b : view.transparent)
    {
        EXPECT_EQ(b.count, 1u) << "blended surfaces are never merged";
        const float z = InstancePosition(view, b).z;
        EXPECT_LT(z, last);
        last = z;
    }
}

TEST_F(DrawListTest, ShadowFitCoversCastersOutsideTheViewAndStaysOnTheTexelGrid)
{
    auto stone = Material::Create();
    auto glass = Material::Create();
    glass->transparent = true;
    Load(
        [&]
        {
            GameObject& sun = GameObject::Create("sun");
            sun.transform().SetEulerAngles({50, 30, 0});
            sun.AddComponent<Light>();
            Box({0, 0, 10}, box, stone);
            Box({0, 20, 10}, box, stone);                      // above the view: casts, not drawn
            Box({0, 0, 12}, box, stone).castShadows = false;   // drawn, casts nothing
            Box({2, 0, 10}, box, glass);                       // blended surfaces cast nothing
            Box({0, 0, 400}, box, stone);                      // far past the shadow distance
        });

    const CameraView& view = Renderer::Get().BuildDrawList().cameras.at(0);
    ASSERT_TRUE(view.shadows);
    uint32_t casters = 0;
    for (const DrawBatch& b : view.casters)
    {
        EXPECT_EQ(b.material, nullptr) << "the shadow pass needs depth alone";
        casters += b.count;
    }
    // The visible stone box and the one above the view. The box with castShadows off, the glass
    // one and the one at 400 m are left out.
    EXPECT_EQ(casters, 2u);
    // The shadow pass ignores materials, so sharing a mesh is enough to merge.
    EXPECT_EQ(view.casters.size(), 1u) << "casters sharing a mesh are one call";

    // Turning the camera keeps the fitted size, and the light-space centre snaps to whole texels, so
    // shadow edges do not crawl.
    const float texel = view.shadow.texelWorld;
    EXPECT_GT(texel, 0.0f);
    // Both the turn and the uneven offsets matter: a centre that simply followed the camera would
    // land between texels.
    camera->transform().SetEulerAngles({10, 75, 0});
    camera->transform().SetPosition({3.3f, 1.7f, -2.9f});
    const CameraView& turned = Renderer::Get().BuildDrawList().cameras.at(0);
    EXPECT_FLOAT_EQ(turned.shadow.texelWorld, texel);
    // The light has not turned and the world origin is fixed, so if the fitted centre moves in
    // whole texels, the origin's place in the shadow map is a whole number of texels too. A clip x
    // of 0.25, for example, is 256 texels from the centre.
    const Vector4 origin = turned.shadow.viewProj * Vector4(0, 0, 0, 1);
    const float texels = origin.x / 2.0f * 2048.0f; // clip x in [-1, 1] spans 2048 texels
    EXPECT_NEAR(texels, std::round(texels), 0.02f);

    Light* sun = FindObjectOfType<Light>();
    sun->shadows = false;
    // The flag is read anew on each build; with shadows off the caster batches go as well, so no
    // stale ones are left to draw.
    EXPECT_FALSE(Renderer::Get().BuildDrawList().cameras.at(0).shadows);
    EXPECT_TRUE(Renderer::Get().BuildDrawList().cameras.at(0).casters.empty());
}

TEST_F(DrawListTest, StillSurfacesShareOneKeptBufferAndMovingOnesStreamOnceForBothPasses)
{
    auto stone = Material::Create();
    MeshRenderer* mover = nullptr;
    Load(
        [&]
        {
            GameObject& sun = GameObject::Create("sun");
            sun.transform().SetEulerAngles({50, 30, 0});
            sun.AddComponent<Light>();
            for (int i = 0; i < 4; ++i)
                Box({static_cast<float>(i) * 2 - 3, 0, 10}, box, stone);
            mover = &Box({0, 2, 10}, box, stone);
        });
    // Returns a pointer so that one variable can be pointed at the newest list after each rebuild.
    const auto build = [] { return &Renderer::Get().BuildDrawList(); };
    // Adds up instances, not batches, on one side of the still/streamed split, so the totals hold
    // however the surfaces were merged.
    const auto count = [](const std::vector<DrawBatch>& batches, bool still)
    {
        uint32_t n = 0;
        for (const DrawBatch& b : batches)
            if (b.still == still) n += b.count;
        return n;
    };

    // New renderers stream; drawn and casting, each matrix is sent once for both passes.
    const DrawList* list = build();
    // Ten draws, five visible and five casting, refer to just five matrices; sending them per pass
    // would give 10.
    EXPECT_EQ(list->cameras.at(0).instances.size(), 5u);
    EXPECT_EQ(count(list->cameras[0].opaque, false), 5u);
    EXPECT_EQ(count(list->cameras[0].casters, false), 5u);

    // Once they have kept still long enough they move into the kept buffer together, and the
    // buffer stays as it is while nothing changes.
    for (int i = 0; i < 120; ++i) list = build();
    // Kept to compare with later builds; an unchanged number means the still buffer need not be
    // sent again.
    const uint64_t version = list->stillVersion;
    ASSERT_EQ(list->stillInstances->size(), 5u);
    EXPECT_TRUE(list->cameras[0].instances.empty());
    EXPECT_EQ(count(list->cameras[0].opaque, true), 5u);
    EXPECT_EQ(list->cameras[0].opaque.size(), 1u) << "one mesh, one material: one call";
    EXPECT_EQ(list->cameras[0].casters.size(), 1u);
    list = build();
    EXPECT_EQ(list->stillVersion, version);

    // One that moves streams again at its new place, and its old copy is no longer drawn.
    mover->transform().SetPosition({0, 3, 10});
    list = build();
    // The mover leaves the still set without the buffer being rewritten: its old matrix stays in
    // there, and the batches merely skip it. Rebuilding here would resend the other four for one
    // moving box.
    EXPECT_EQ(list->stillVersion, version);
    ASSERT_EQ(list->cameras[0].instances.size(), 1u);
    EXPECT_FLOAT_EQ(list->cameras[0].instances[0][3].y, 3.0f);
    EXPECT_EQ(count(list->cameras[0].opaque, true), 4u);
    EXPECT_EQ(count(list->cameras[0].opaque, false), 1u);
    // The total stays at five: a mover counted as both still and streamed would cast two shadows
    // and give 6, and one lost in the change would give 4.
    EXPECT_EQ(count(list->cameras[0].casters, true) + count(list->cameras[0].casters, false), 5u);
}
