/*
 * Feeds mouse, touch and scripted input into the UI and checks which clicks reach a button's
 * listener and what the pointer counts as being over. Most tests build the same small screen while
 * the scene loads, run a frame so the elements have their places, and then aim at the centre,
 * where the button lies. They differ in what stands between pointer and button: a cover, a group
 * or a higher canvas. The click counter is never reset within a test, so later expectations are
 * running totals.
 */
#include "tests/platform/ui/UiFixture.h"

#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;

namespace
{
// A 1280x720 canvas at scale 1 with a button in the middle and a full-screen cover above it.
struct Screenful
{
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    Image* cover = nullptr;
    CanvasGroup* group = nullptr; // on the panel holding the button
    int clicks = 0;

    // The listener keeps this object's address, so the Screenful must stay where it is for as long
    // as the button can be clicked.
    void Build()
    {
        canvas = &DefaultControls::CreateCanvas("Canvas");
        canvas->GetComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        RectTransform& panel = DefaultControls::CreateRect("Panel", canvas->transform(), {600, 400});
        group = &panel.gameObject().AddComponent<CanvasGroup>();
        button = &DefaultControls::CreateButton("PlayButton", panel.transform(), "Play");
        button->onClick.AddListener([this] { ++clicks; });
        cover =
            &DefaultControls::CreateImage("Cover", canvas->transform(), {0, 0}, nullptr, Color(1, 1, 1, 0));
        // The zero size given at creation does not matter, since stretching fills the canvas.
        // Created after the panel, the cover is the later sibling and so lies above the button.
        cover->rectTransform().Stretch();
        // Off at first, so the button can be reached until a test turns the cover on.
        cover->raycastTarget = false;
    }
};

// Half of 1280x720. Panel and button are both centred, so this point is on the button.
const Vector2 kCentre{640, 360};
} // namespace

TEST(Pointer, MouseAndTouchClicksReachTheButtonUnderThePointer)
{
    UiWorld w;
    Screenful s;
    w.LoadScene("P", [&] { s.Build(); });
    w.RunFrames(1);
    w.ClickMouse(kCentre);
    EXPECT_EQ(s.clicks, 1);
    w.Tap(0, kCentre);
    EXPECT_EQ(s.clicks, 2);
    // Outside the button nothing is clicked.
    w.ClickMouse({20, 20});
    w.Tap(0, {20, 20});
    EXPECT_EQ(s.clicks, 2);
}

// Touch first, then the mouse in the opposite direction. Each step gets its own frame so that
// press, move and release are handled one after another, and the single check at the end covers
// both halves.
TEST(Pointer, PressOnTheButtonReleasedElsewhereIsNoClick)
{
    UiWorld w;
    Screenful s;
    w.LoadScene("P", [&] { s.Build(); });
    w.RunFrames(1);
    w.TouchDown(0, kCentre);
    w.RunFrames(1);
    w.TouchMove(0, {30, 30});
    w.RunFrames(1);
    w.TouchUp(0, {30, 30});
    w.RunFrames(1);
    // Pressed elsewhere, released on it: no click either.
    w.MouseTo({30, 30});
    w.MouseButton(true);
    w.RunFrames(1);
    w.MouseTo(kCentre);
    w.RunFrames(1);
    w.MouseButton(false);
    w.RunFrames(1);
    EXPECT_EQ(s.clicks, 0);
}

TEST(Pointer, AGraphicThatCatchesThePointerBlocksWhatLiesUnderItAtAnyAlpha)
{
    UiWorld w;
    Screenful s;
    w.LoadScene("P", [&] { s.Build(); });
    w.RunFrames(1);
    s.cover->raycastTarget = true; // fully transparent, still catches touches
    w.ClickMouse(kCentre);
    w.Tap(1, kCentre);
    EXPECT_EQ(s.clicks, 0);
    EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject());

    s.cover->raycastTarget = false;
    w.ClickMouse(kCentre);
    // The two blocked clicks added nothing, so this is the first to count.
    EXPECT_EQ(s.clicks, 1);
}

// The flags sit on the panel's group and reach the button from its parent. A button that is not
// interactable still catches the pointer, while one that does not block leaves nothing to hit, as
// the panel has no graphic and the cover is off.
TEST(Pointer, CanvasGroupsGateInteractionAndRaycasts)
{
    struct Case
    {
        const char* name;
        bool interactable, blocksRaycasts, coverCatches;
        int clicks;
        bool overUi;
    } cases[] = {
        {"live", true, true, false, 1, true},
        {"not interactable: the button blocks but ignores the click", false, true, false, 0, true},
        {"not blocking: the pointer passes through to nothing", true, false, false, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UiWorld w;
        Screenful s;
        w.LoadScene("P", [&] { s.Build(); });
        s.group->interactable = c.interactable;
        s.group->blocksRaycasts = c.blocksRaycasts;
        w.RunFrames(1);
        w.ClickMouse(kCentre);
        EXPECT_EQ(s.clicks, c.clicks);
        EXPECT_EQ(EventSystem::current().IsPointerOverGameObject(), c.overUi);
        EXPECT_EQ(s.button->IsInteractable(), c.interactable);
    }
}

TEST(Pointer, IgnoreParentGroupsRestoresInteractionBelowADisabledGroup)
{
    UiWorld w;
    Screenful s;
    w.LoadScene("P", [&] { s.Build(); });
    s.group->interactable = false;
    s.group->alpha = 0.5f;
    CanvasGroup& own = s.button->gameObject().AddComponent<CanvasGroup>();
    own.ignoreParentGroups = true;
    w.RunFrames(1);
    w.ClickMouse(kCentre);
    EXPECT_EQ(s.clicks, 1);
    // The parent's 0.5 is left out as well, so ignoring parent groups applies to alpha and not
    // just to interaction.
    EXPECT_FLOAT_EQ(CanvasGroup::Evaluate(s.button->gameObject()).alpha, 1.0f);
}

TEST(Pointer, HigherSortingOrderCanvasIsHitFirst)
{
    UiWorld w;
    Screenful s;
    Canvas* top = nullptr;
    w.LoadScene("P",
                [&]
                {
                    s.Build();
                    top = &DefaultControls::CreateCanvas("Overlay", {1920, 1080}, 0.5f, 10);
                    // At 1280x720 this canvas scales by 2/3, so the image is about 1333 pixels on
                    // each side and covers the whole screen.
                    DefaultControls::CreateImage("Blocker", top->transform(), {2000, 2000});
                });
    w.RunFrames(1);
    w.ClickMouse(kCentre);
    EXPECT_EQ(s.clicks, 0);
    top->sortingOrder = -1;
    w.ClickMouse(kCentre);
    EXPECT_EQ(s.clicks, 1);
}

TEST(Pointer, ClicksArriveInTheUiStepBeforeUpdate)
{
    struct Watcher : Component
    {
        int* clicks = nullptr;
        int seenInUpdate = -1;
        void Update() override
        {
            // Keeps the first frame whose Update finds a click; -1 means none so far, and later
            // frames do not overwrite it.
            if (seenInUpdate < 0 && *clicks > 0) seenInUpdate = static_cast<int>(Time::FrameCount());
        }
    };
    UiWorld w;
    Screenful s;
    Watcher* watcher = nullptr;
    unsigned long long clickFrame = 0;
    w.LoadScene("P",
                [&]
                {
                    s.Build();
                    watcher = &GameObject::Create("Watcher").AddComponent<Watcher>();
                    watcher->clicks = &s.clicks;
                });
    s.button->onClick.AddListener([&] { clickFrame = Time::FrameCount(); });
    w.RunFrames(1);
    w.ClickMouse(kCentre);
    ASSERT_EQ(s.clicks, 1);
    // Equal numbers mean the click came before Update in the same frame. Delivered after Update,
    // it would be seen one frame later.
    EXPECT_EQ(static_cast<unsigned long long>(watcher->seenInUpdate), clickFrame);
}

TEST(Pointer, ScriptedClickByPathGoesThroughTheRoutingAndRespectsCovers)
{
    UiWorld w;
    Screenful s;
    w.LoadScene("P", [&] { s.Build(); });
    w.RunFrames(1);
    EXPECT_TRUE(Input::Script().Click("Canvas/Panel/PlayButton"));
    w.RunFrames(1);
    EXPECT_EQ(s.clicks, 1);
    // Its label is part of the button.
    EXPECT_TRUE(Input::Script().Click("Canvas/Panel/PlayButton/Text"));
    w.RunFrames(1);
    EXPECT_EQ(s.clicks, 2);

    s.cover->raycastTarget = true;
    // True although the click is then blocked: the result tells that the path was found, not that
    // the button was clicked. The count and the warning below show the block.
    EXPECT_TRUE(Input::Script().Click("Canvas/Panel/PlayButton"));
    w.RunFrames(1);
    EXPECT_EQ(s.clicks, 2);
    EXPECT_TRUE(w.Log().Contains(LogLevel::Warning, "covered by Cover"));

    EXPECT_FALSE(Input::Script().Click("Canvas/Panel/Missing"));
}

TEST(Pointer, ButtonsOnAWorldSpaceCanvasAreHitThroughTheCamera)
{
    UiWorld w;
    int clicks = 0;
    w.LoadScene("P",
                [&]
                {
                    GameObject& cam = GameObject::Create("Main Camera");
                    cam.SetTag("MainCamera");
                    cam.AddComponent<Camera>();
                    GameObject& sign = GameObject::Create("Sign");
                    sign.AddComponent<RectTransform>().sizeDelta = {200, 100};
                    sign.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
                    sign.transform().SetPosition({3, 0, 10});
                    sign.transform().SetLocalScale(Vector3(0.01f));
                    DefaultControls::CreateButton("Button", sign.transform(), "Go", {200, 100})
                        .onClick.AddListener([&] { ++clicks; });
                });
    w.RunFrames(1);
    Camera* cam = Camera::Main();
    // The sign is 200x100 units at 0.01, so 2 m by 1 m around (3, 0, 10), and spans x from 2 to 4.
    // Thus 3.5 lies on it and 4.5 beside it.
    const Vector2 onSign(cam->WorldToScreenPoint({3.5f, 0.2f, 10}));
    const Vector2 offSign(cam->WorldToScreenPoint({4.5f, 0.2f, 10}));
    w.ClickMouse(offSign);
    EXPECT_EQ(clicks, 0);
    w.ClickMouse(onSign);
    EXPECT_EQ(clicks, 1);
}
