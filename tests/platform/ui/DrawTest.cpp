/*
 * Checks the quads the UI produces: their area, position, colour, number and order. Some tests ask
 * an image for its mesh directly, in the rect's own coordinates; the others update the layout and
 * build the full draw list, whose positions are screen pixels. In the list, earlier quads lie
 * beneath later ones, so an index also states a drawing order. Expected positions rest on a 1280
 * by 720 screen, with its centre at (640, 360) and y growing upwards.
 */
#include "tests/platform/ui/UiFixture.h"

#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace platform;
using namespace platform::test;

namespace
{
// Splits the quad along the diagonal from corner 0 to corner 2 and adds both triangles. Absolute
// values make the winding irrelevant, and a quad with two corners on one point counts as the
// triangle it is.
float Area(const UIQuad& q)
{
    auto tri = [](Vector2 a, Vector2 b, Vector2 c)
    { return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f; };
    return tri(q.v[0].position, q.v[1].position, q.v[2].position) +
           tri(q.v[0].position, q.v[2].position, q.v[3].position);
}

// Quads that overlap are counted twice, so a sum equal to the expected area also speaks against
// overlaps.
float Area(const std::vector<UIQuad>& quads)
{
    float a = 0;
    for (const auto& q : quads)
        a += Area(q);
    return a;
}

// At constant pixel size the canvas does not scale with the screen, so a size given in a test is
// also its size in pixels.
Canvas& PixelCanvas()
{
    Canvas& c = DefaultControls::CreateCanvas("Canvas");
    c.GetComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    return c;
}

// Builds the list without running a frame. The layout update has to come first, so that changes
// made just before the call are in the positions that are drawn.
UIDrawList Draw()
{
    UIDrawList list;
    UISystem::Get().UpdateLayout();
    UISystem::Get().BuildDrawList(list);
    return list;
}
} // namespace

TEST(ImageFill, FilledAreaFollowsTheAmountForEveryMethodAndOrigin)
{
    UiWorld w;
    Image* img = nullptr;
    w.LoadScene("D",
                [&] {
                    img = &DefaultControls::CreateImage("Fill", PixelCanvas().transform(), {200, 100});
                });
    // The same image serves all cases. Each pass sets all four fill fields, so nothing carries
    // over from the case before.
    img->type = Image::Type::Filled;
    const float full = 200 * 100;
    // The radial cases use different origins and both directions. Amounts 0 and 1 check the ends,
    // where the fill must be empty or the full 20000 square units.
    struct Case
    {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
    } cases[] = {
        {Image::FillMethod::Radial360, 0, true, 0.1f},  {Image::FillMethod::Radial360, 0, true, 0.5f},
        {Image::FillMethod::Radial360, 2, false, 0.3f}, {Image::FillMethod::Radial360, 1, true, 0.875f},
        {Image::FillMethod::Radial360, 3, false, 1.0f}, {Image::FillMethod::Horizontal, 1, true, 0.25f},
        {Image::FillMethod::Vertical, 0, true, 0.6f},   {Image::FillMethod::Radial360, 0, true, 0.0f},
    };
    for (const Case& c : cases)
    {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.amount;
        std::vector<UIQuad> quads;
        img->PopulateMesh(quads, 1);
        SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                          << " amount " << c.amount);
        // The rect is 2:1, so a radial sweep's area is not its angle; compare against the
        // symmetric cases: a half sweep covers half, and complementary sweeps add up.
        if (c.method == Image::FillMethod::Radial360 && c.amount != 0.5f && c.amount != 1.0f &&
            c.amount != 0.0f)
        {
            // The rest is swept from the same origin in the other direction. For example, 0.1
            // clockwise and 0.9 counter-clockwise meet at the same angle, so together they fill
            // the rect once.
            std::vector<UIQuad> rest;
            img->fillAmount = 1 - c.amount;
            img->fillClockwise = !c.clockwise;
            img->PopulateMesh(rest, 1);
            EXPECT_NEAR(Area(quads) + Area(rest), full, 1.0f);
        }
        else
            EXPECT_NEAR(Area(quads), full * c.amount, 1.0f);
    }
    // A quarter sweep from the bottom, clockwise, covers the bottom-left quarter.
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillOrigin = Image::Origin360Bottom;
    img->fillClockwise = true;
    // A quarter is one of the amounts where angle and area agree in a 2:1 rect, because the sweep
    // ends on an axis; here it covers 5000 square units.
    img->fillAmount = 0.25f;
    std::vector<UIQuad> quarter;
    img->PopulateMesh(quarter, 1);
    EXPECT_NEAR(Area(quarter), full / 4, 1.0f);
    // The area alone would fit the other quarters as well. The mesh is centred on the origin, so
    // the bottom-left quarter has no corner with a positive x or y, apart from rounding.
    for (const auto& q : quarter)
        for (const auto& v : q.v)
        {
            EXPECT_LE(v.position.x, 0.01f);
            EXPECT_LE(v.position.y, 0.01f);
        }
}

TEST(Draw, QuadsLandInScreenPixelsWithGroupAlphaAndShadowsBeneath)
{
    UiWorld w;
    Image* img = nullptr;
    CanvasGroup* group = nullptr;
    w.LoadScene("D",
                [&]
                {
                    Canvas& c = PixelCanvas();
                    group = &c.gameObject().AddComponent<CanvasGroup>();
                    img = &DefaultControls::CreateImage("Box", c.transform(), {100, 50}, nullptr,
                                                        Color(1, 0, 0, 0.8f));
                    Shadow& s = img->gameObject().AddComponent<Shadow>();
                    // The offset is in canvas units with y upwards, so the shadow lies 4 px to the
                    // right of the box and 4 px below it.
                    s.effectDistance = Vector2(4, -4);
                });
    // The group multiplies the image's own alpha: 0.8 x 0.5 gives the 0.4 expected below.
    group->alpha = 0.5f;
    UIDrawList list = Draw();
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(list.Size(), 2u);
    // The shadow comes first in the list and is therefore covered by the box.
    const UIQuad& shadow = list.Quads()[0];
    const UIQuad& box = list.Quads()[1];
    // A 100 by 50 box centred at (640, 360) runs from (590, 335) to (690, 385). Corner 0 is the
    // bottom left and corner 2 the top right.
    EXPECT_FLOAT_EQ(box.v[0].position.x, 590);
    EXPECT_FLOAT_EQ(box.v[0].position.y, 335);
    EXPECT_FLOAT_EQ(box.v[2].position.x, 690);
    EXPECT_FLOAT_EQ(box.v[2].position.y, 385);
    EXPECT_FLOAT_EQ(box.v[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(shadow.v[0].position.x, 594);
    EXPECT_FLOAT_EQ(shadow.v[0].position.y, 331);
    EXPECT_FLOAT_EQ(shadow.v[0].color.r, 0);

    // At zero alpha the quads are left out of the list, not drawn transparent.
    group->alpha = 0;
    EXPECT_EQ(Draw().Size(), 0u);
    // Alpha goes back to 1 so that only the inactive object can explain the empty list.
    group->alpha = 1;
    img->gameObject().SetActive(false);
    EXPECT_EQ(Draw().Size(), 0u);
}

TEST(Draw, SlicedImageKeepsItsBordersAtAnySize)
{
    UiWorld w;
    Image* img = nullptr;
    w.LoadScene("D",
                [&] {
                    img = &DefaultControls::CreatePanel("Panel", PixelCanvas().transform(), {300, 80});
                });
    // Asks the image directly, so the sizes below are in the rect's own units.
    std::vector<UIQuad> quads;
    img->PopulateMesh(quads, 1);
    // A 3 by 3 grid: four corners, four edges and the middle.
    ASSERT_EQ(quads.size(), 9u);
    // The bottom-left corner piece is the 12 px border, whatever the panel's size.
    EXPECT_FLOAT_EQ(quads[0].v[2].position.x - quads[0].v[0].position.x, 12);
    EXPECT_FLOAT_EQ(quads[0].v[2].position.y - quads[0].v[0].position.y, 12);
    // The nine pieces must fill the 300 by 80 panel without gaps or overlaps; the corner check
    // alone would not notice a wrong middle.
    EXPECT_NEAR(Area(quads), 300 * 80, 0.01f);
}

TEST(Draw, WorldSpaceCanvasIsProjectedByTheMainCameraAndHiddenBehindIt)
{
    UiWorld w;
    Canvas* world = nullptr;
    w.LoadScene("D",
                [&]
                {
                    GameObject& cam = GameObject::Create("Main Camera");
                    // The tag is how the canvas finds this camera, since it has no camera of its
                    // own set.
                    cam.SetTag("MainCamera");
                    cam.AddComponent<Camera>();
                    GameObject& bar = GameObject::Create("HealthBar");
                    bar.AddComponent<RectTransform>().sizeDelta = {100, 10};
                    world = &bar.AddComponent<Canvas>();
                    world->renderMode = RenderMode::WorldSpace;
                    bar.transform().SetPosition({0, 0, 10});
                    // Scales 100 canvas units down to 1 m in the world.
                    bar.transform().SetLocalScale(Vector3(0.01f));
                    DefaultControls::CreateImage("Fill", bar.transform(), {100, 10});
                });
    UIDrawList list = Draw();
    ASSERT_EQ(list.Size(), 1u);
    // 1 m wide at 10 m with a 60 degree vertical view: 720 / (2 tan 30 deg x 10) px per metre.
    const float pxPerMetre = 720.0f / (2 * std::tan(30 * math::Deg2Rad) * 10);
    const UIQuad& q = list.Quads()[0];
    // The expected width is about 62.4 px. Half a pixel of tolerance absorbs the rounding in the
    // projection.
    EXPECT_NEAR(q.v[2].position.x - q.v[0].position.x, pxPerMetre, 0.5f);
    // The bar sits on the camera's axis, so its middle must be the middle of the screen.
    EXPECT_NEAR((q.v[0].position.x + q.v[2].position.x) * 0.5f, 640, 0.5f);
    EXPECT_NEAR((q.v[0].position.y + q.v[2].position.y) * 0.5f, 360, 0.5f);

    // The camera is at the origin looking along +z, so the bar is now behind it. Without the check
    // for that, the projection would mirror the bar back onto the screen.
    world->transform().SetPosition({0, 0, -10});
    EXPECT_EQ(Draw().Size(), 0u);
}

// The far-to-near order follows the camera as it moves, and a canvas's own camera over the main one.
TEST(Draw, WorldSpaceCanvasesDrawFarToNearFromTheirCamera)
{
    struct Case
    {
        const char* name;
        Vector3 mainAt;
        float mainYaw;
        bool nearOwnCamera; // the near canvas is seen through the second camera at z 30
        // Whether the canvas at z 10 is drawn first, that is, counts as the farther one. From z 30
        // looking back it is 20 m away and the other canvas 18 m. With its own camera it is still
        // 20 m away, while the other is 12 m from the main camera.
        bool nearFirst;
    } cases[] = {{"main at the origin", {0, 0, 0}, 0, false, false},
                 {"main moved behind both", {0, 0, 30}, 180, false, true},
                 {"own camera behind both", {0, 0, 0}, 0, true, true},
                 {"main moved back again", {0, 0, 0}, 0, false, false}};
    UiWorld w;
    Camera* main = nullptr;
    Camera* second = nullptr;
    Canvas* nearCanvas = nullptr;
    const Color nearColor(1, 0, 0, 1), farColor(0, 0, 1, 1);
    w.LoadScene("D",
                [&]
                {
                    GameObject& cam = GameObject::Create("Main Camera");
                    cam.SetTag("MainCamera");
                    main = &cam.AddComponent<Camera>();
                    GameObject& other = GameObject::Create("Second Camera");
                    other.transform().SetPosition({0, 0, 30});
                    other.transform().SetEulerAngles({0, 180, 0});
                    second = &other.AddComponent<Camera>();
                    // The canvas at z 10 is created first, so drawing in creation order would fail
                    // the cases that expect the other one first.
                    for (float z : {10.0f, 12.0f})
                    {
                        GameObject& bar = GameObject::Create("Bar");
                        bar.AddComponent<RectTransform>().sizeDelta = {100, 10};
                        Canvas& c = bar.AddComponent<Canvas>();
                        c.renderMode = RenderMode::WorldSpace;
                        if (z == 10) nearCanvas = &c;
                        bar.transform().SetPosition({0, 0, z});
                        bar.transform().SetLocalScale(Vector3(0.01f));
                        DefaultControls::CreateImage("Fill", bar.transform(), {100, 10}, nullptr,
                                                     z == 10 ? nearColor : farColor);
                    }
                });
    // The cases share one scene and build on each other: the last repeats the first, to show that
    // an earlier order is not kept once the camera returns.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        main->transform().SetPosition(c.mainAt);
        main->transform().SetEulerAngles({0, c.mainYaw, 0});
        // Null hands the canvas back to the main camera, which undoes the case that used the
        // second one.
        nearCanvas->worldCamera = c.nearOwnCamera ? second : nullptr;
        const UIDrawList list = Draw();
        ASSERT_EQ(list.Size(), 2u);
        // Colour tells the two canvases apart. Nothing fades them, so the colours arrive in the
        // list unchanged and can be compared exactly.
        EXPECT_EQ(list.Quads()[0].v[0].color == nearColor, c.nearFirst);
        EXPECT_EQ(list.Quads()[1].v[0].color == nearColor, !c.nearFirst);
    }
}

// Canvases drawn one after another through different cameras each use their own camera's view.
TEST(Draw, WorldSpaceCanvasesInTurnOnTwoCamerasEachProjectThroughTheirOwn)
{
    // The cases are listed from far to near, which is the order they are drawn in, so case i
    // belongs to quad i. The cameras alternate from one canvas to the next, so a view kept from
    // the previous canvas would show up.
    struct Case
    {
        const char* name;
        Vector3 at;
        bool ownCamera; // seen through the second camera, 100 m to the side, else through the main one
        float depth;    // from its camera
    } cases[] = {{"far, main camera", {0, 0, 14}, false, 14},
                 {"middle, second camera", {100, 0, 12}, true, 12},
                 {"near, main camera", {0, 0, 10}, false, 10}};
    UiWorld w;
    w.LoadScene("D",
                [&]
                {
                    GameObject& cam = GameObject::Create("Main Camera");
                    cam.SetTag("MainCamera");
                    cam.AddComponent<Camera>();
                    GameObject& other = GameObject::Create("Second Camera");
                    other.transform().SetPosition({100, 0, 0});
                    Camera& second = other.AddComponent<Camera>();
                    for (const Case& c : cases)
                    {
                        GameObject& bar = GameObject::Create(c.name);
                        bar.AddComponent<RectTransform>().sizeDelta = {100, 10};
                        Canvas& canvas = bar.AddComponent<Canvas>();
                        canvas.renderMode = RenderMode::WorldSpace;
                        // The other canvases keep no camera of their own and fall back to the main
                        // one.
                        if (c.ownCamera) canvas.worldCamera = second;
                        bar.transform().SetPosition(c.at);
                        bar.transform().SetLocalScale(Vector3(0.01f));
                        DefaultControls::CreateImage("Fill", bar.transform(), {100, 10});
                    }
                });
    const UIDrawList list = Draw();
    ASSERT_EQ(list.Size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const UIQuad& q = list.Quads()[i];
        // Width depends on depth alone: about 44.5 px at 14 m, 52.0 at 12 m and 62.4 at 10 m.
        EXPECT_NEAR(q.v[2].position.x - q.v[0].position.x, 720.0f / (2 * std::tan(30 * math::Deg2Rad) * c.depth),
                    0.5f);
        // Each canvas lies straight ahead of its own camera and so lands in the centre. Through
        // the wrong camera it would be 100 m off to the side.
        EXPECT_NEAR((q.v[0].position.x + q.v[2].position.x) * 0.5f, 640, 0.5f);
        EXPECT_NEAR((q.v[0].position.y + q.v[2].position.y) * 0.5f, 360, 0.5f);
    }
}

// The layout finds every graphic on an object in component order, however the components change.
TEST(Draw, EveryGraphicOnAnObjectDrawsInComponentOrderAsComponentsComeAndGo)
{
    UiWorld w;
    GameObject* box = nullptr;
    w.LoadScene("D",
                [&]
                {
                    Canvas& c = PixelCanvas();
                    // A bare rect without a graphic, so what is drawn comes only from the images
                    // added by the steps.
                    box = &DefaultControls::CreateRect("Box", c.transform(), {10, 10}).gameObject();
                });
    const Color red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
    // Each image gets its own colour, which is what identifies it in the draw list.
    auto add = [&](Color c) -> Image&
    {
        Image& img = box->AddComponent<Image>();
        img.color = c;
        return img;
    };
    Image* first = nullptr;
    Image* second = nullptr;
    // The steps run in order on the same object, each starting from what the last one left.
    // `first` dangles once its step has destroyed it, so later steps must not use it.
    struct Step
    {
        const char* name;
        std::function<void()> change;
        // The colours expected after the step, in drawing order.
        std::vector<Color> drawn;
    } steps[] = {{"one image", [&] { first = &add(red); }, {red}},
                 {"a second one", [&] { second = &add(green); }, {red, green}},
                 {"the first destroyed", [&] { DestroyImmediate(first); }, {green}},
                 {"a third after it", [&] { add(blue); }, {green, blue}},
                 {"the second disabled", [&] { second->SetEnabled(false); }, {blue}},
                 {"and enabled again", [&] { second->SetEnabled(true); }, {green, blue}}};
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        s.change();
        // Builds a new list after each change, so an outdated record of the object's graphics
        // would show as a wrong count or colour. Enabling the second image again must put it back
        // before blue, not after it.
        const UIDrawList list = Draw();
        ASSERT_EQ(list.Size(), s.drawn.size());
        for (size_t i = 0; i < s.drawn.size(); ++i)
            EXPECT_EQ(list.Quads()[i].v[0].color, s.drawn[i]);
    }
}
