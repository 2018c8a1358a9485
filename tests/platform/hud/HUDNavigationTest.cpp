/*
 * Checks where HUD markers are drawn for a world target: over it when it is on screen, at a border
 * with an arrow when it is off screen or behind the camera, and nowhere when its object is
 * inactive. Rig builds the scene inside the LoadScene callback; the test then moves the target and
 * runs a frame, after which Rig's read-out methods fetch the indicator from HUDNavigationSystem.
 * Those methods follow the marker pointer and the indicator without a check, so Build and a
 * non-null Indicator() must come first.
 */
#include "support/World.h"

#include "platform/hud/HUDNavigationCanvas.h"
#include "platform/hud/HUDNavigationElement.h"
#include "platform/hud/HUDNavigationSystem.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;

namespace
{
// Camera at the origin looking down +Z over a 1280x720 screen; markers on a pixel-scale HUD.
struct Rig
{
    HUDNavigationElement* marker = nullptr;
    RectTransform* hud = nullptr;

    void Build()
    {
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        Canvas& c = DefaultControls::CreateCanvas("HUD");
        // One canvas unit is one pixel, so edgeMargin and the expected positions can be written in
        // screen pixels.
        c.GetComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        hud = &DefaultControls::CreateRect("Markers", c.transform());
        hud->Stretch();
        hud->gameObject().AddComponent<HUDNavigationCanvas>().edgeMargin = 50;
        GameObject& goal = GameObject::Create("Goal");
        marker = &goal.AddComponent<HUDNavigationElement>();
        // With no offset the marker tracks the object's own position, so a target at (0, 0, 12)
        // lands on the exact centre and reads 12 m.
        marker->worldOffset = Vector3(0);
    }
    GameObject* Indicator() const { return HUDNavigationSystem::Get().IndicatorOf(*marker); }
    Vector2 Where() const { return Vector2(Indicator()->transform().Position()); }
    bool ArrowShown() const { return Indicator()->transform().Find("Arrow")->gameObject().ActiveSelf(); }
    Vector2 ArrowPointsTo() const { return Vector2(Indicator()->transform().Find("Arrow")->Up()); }
};
} // namespace

TEST(HUDNavigation, OnScreenTheIconSitsOverTheTargetWithItsDistance)
{
    World w;
    Rig r;
    w.LoadScene("H", [&] { r.Build(); });
    r.marker->transform().SetPosition({0, 0, 12});
    w.RunFrames(1);
    ASSERT_NE(r.Indicator(), nullptr);
    EXPECT_EQ(r.Indicator()->Parent(), &r.hud->gameObject());
    EXPECT_NEAR(r.Where().x, 640, 0.01f);
    EXPECT_NEAR(r.Where().y, 360, 0.01f);
    EXPECT_FALSE(r.ArrowShown());
    EXPECT_EQ(r.Indicator()->transform().Find("Distance")->GetComponent<Text>()->text, "12 m");
    // Markers never catch the pointer.
    for (Graphic* g : r.Indicator()->GetComponentsInChildren<Graphic>())
        EXPECT_FALSE(g->raycastTarget);
}

TEST(HUDNavigation, OffScreenOrBehindTheIconIsClampedToTheEdgeWithAnArrowTowardTheTarget)
{
    // The margin leaves a border 50 px in from each edge: x in [50, 1230], y in [50, 670].
    struct Case
    {
        const char* name;
        Vector3 target;
        Vector2 where;
        Vector2 arrow;
    } cases[] = {
        {"far right", {100, 0, 10}, {1230, 360}, {1, 0}},
        // Up and left at 45 degrees meets the top border first, 310 px from the centre.
        {"far up and left", {-100, 100, 10}, {330, 670}, {-0.70711f, 0.70711f}},
        // Straight behind projects onto the centre; the marker then points down.
        {"behind", {0, 0, -10}, {640, 50}, {0, -1}},
        {"behind and right", {10, 0, -10}, {1230, 360}, {1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new world per case keeps the indicator of one target from being read for the next.
        World w;
        Rig r;
        w.LoadScene("H", [&] { r.Build(); });
        r.marker->transform().SetPosition(c.target);
        w.RunFrames(1);
        ASSERT_NE(r.Indicator(), nullptr);
        EXPECT_TRUE(r.ArrowShown());
        EXPECT_NEAR(r.Where().x, c.where.x, 0.5f);
        EXPECT_NEAR(r.Where().y, c.where.y, 0.5f);
        // The dot product of two unit vectors is 1 when they point the same way; this tolerance
        // allows about 2.6 degrees.
        EXPECT_NEAR(glm::dot(r.ArrowPointsTo(), c.arrow), 1.0f, 1e-3f);
    }
}

TEST(HUDNavigation, MarkersShowAndHideWithTheirObjects)
{
    World w;
    Rig r;
    w.LoadScene("H", [&] { r.Build(); });
    r.marker->transform().SetPosition({0, 0, 5});
    r.marker->gameObject().SetActive(false);
    w.RunFrames(1);
    EXPECT_EQ(r.Indicator(), nullptr);
    // A null indicator alone would not show an icon left behind under the HUD, so the children are
    // counted as well.
    EXPECT_EQ(r.hud->transform().ChildCount(), 0u);
    r.marker->gameObject().SetActive(true);
    w.RunFrames(1);
    ASSERT_NE(r.Indicator(), nullptr);
    r.marker->gameObject().SetActive(false);
    w.RunFrames(1);
    EXPECT_EQ(r.Indicator(), nullptr);
    EXPECT_EQ(r.hud->transform().ChildCount(), 0u);
}
