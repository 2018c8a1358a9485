#include "tests/platform/ui/UiFixture.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/CanvasScaler.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;

namespace
{
void ExpectRect(const Rect& r, float x, float y, float w, float h)
{
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}
} // namespace

// A layout made for 1920x1080 at match 0.5: the scale is the geometric blend of the width and height ratios.
TEST(Layout, ScalerAndAnchorsPlaceElementsInScreenPixelsOnPhoneAndDesktop)
{
    struct Case
    {
        int w, h;
        float scale;
    } cases[] = {{1920, 1080, 1.0f},
                 {1280, 720, 2.0f / 3.0f},
                 {2400, 1080, std::sqrt(2400.0f / 1920.0f)},
                 {1080, 2400, std::sqrt(1080.0f / 1920.0f * 2400.0f / 1080.0f)}};
    for (const Case& c : cases)
    {
        UiWorld w(c.w, c.h);
        RectTransform* corner = nullptr;
        RectTransform* bar = nullptr;
        Canvas* canvas = nullptr;
        w.LoadScene("L",
                    [&]
                    {
                        canvas = &DefaultControls::CreateCanvas("Canvas");
                        // 200x100 pinned 20 units in from the top-right corner.
                        corner = &DefaultControls::CreateRect("Corner", canvas->transform(), {200, 100});
                        corner->anchorMin = corner->anchorMax = Vector2(1, 1);
                        corner->pivot = Vector2(1, 1);
                        corner->anchoredPosition = Vector2(-20, -20);
                        // Full width, 50 units tall along the bottom edge.
                        bar = &DefaultControls::CreateRect("Bar", canvas->transform(), {0, 50});
                        bar->anchorMin = Vector2(0, 0);
                        bar->anchorMax = Vector2(1, 0);
                        bar->pivot = Vector2(0.5f, 0);
                    });
        w.RunFrames(1);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(canvas->scaleFactor, c.scale, 1e-4f);
        const float s = c.scale;
        ExpectRect(corner->GetWorldRect(), c.w - 220 * s, c.h - 120 * s, 200 * s, 100 * s);
        ExpectRect(bar->GetWorldRect(), 0, 0, static_cast<float>(c.w), 50 * s);
    }
}

TEST(Layout, MovingTheTransformMovesTheAnchoredPositionAndSurvivesAResize)
{
    UiWorld w(1000, 500);
    RectTransform* box = nullptr;
    w.LoadScene("L",
                [&]
                {
                    Canvas& c = DefaultControls::CreateCanvas("Canvas");
                    c.GetComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
                    box = &DefaultControls::CreateRect("Box", c.transform(), {10, 10});
                    box->anchorMin = box->anchorMax = Vector2(0, 0);
                });
    w.RunFrames(1);
    // A tween or game code moves the Transform directly (local units from the parent's centre).
    box->transform().SetLocalPosition({-400, -150, 0});
    w.RunFrames(1);
    EXPECT_NEAR(box->anchoredPosition.x, 100, 1e-3f);
    EXPECT_NEAR(box->anchoredPosition.y, 100, 1e-3f);
    // The element keeps its offset from its anchor (bottom-left) when the screen changes.
    Screen::SetSize(2000, 800);
    w.RunFrames(1);
    const Rect r = box->GetWorldRect();
    EXPECT_NEAR(r.x, 95, 1e-3f);
    EXPECT_NEAR(r.y, 95, 1e-3f);

    // A new parent that keeps the world pose keeps the element where it is.
    RectTransform& panel = DefaultControls::CreateRect("Panel", box->ParentRect()->transform(), {300, 300});
    panel.anchoredPosition = Vector2(200, 100);
    w.RunFrames(1);
    box->transform().SetParent(&panel.transform(), true);
    w.RunFrames(2);
    const Rect moved = box->GetWorldRect();
    EXPECT_NEAR(moved.x, 95, 1e-3f);
    EXPECT_NEAR(moved.y, 95, 1e-3f);
}

TEST(Layout, NestedStretchAndScaleFollowTheHierarchy)
{
    UiWorld w(800, 600);
    RectTransform* inner = nullptr;
    w.LoadScene("L",
                [&]
                {
                    Canvas& c = DefaultControls::CreateCanvas("Canvas");
                    c.GetComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
                    RectTransform& panel = DefaultControls::CreateRect("Panel", c.transform(), {400, 200});
                    inner = &DefaultControls::CreateRect("Inner", panel.transform());
                    inner->Stretch(10);
                    panel.transform().SetLocalScale(Vector3(0.5f));
                });
    w.RunFrames(1);
    // Panel 400x200 centred and halved: 200x100 around (400, 300); inner 380x180 halved.
    const Rect r = inner->GetWorldRect();
    EXPECT_NEAR(r.x, 305, 1e-3f);
    EXPECT_NEAR(r.y, 255, 1e-3f);
    EXPECT_NEAR(r.width, 190, 1e-3f);
    EXPECT_NEAR(r.height, 90, 1e-3f);
}
