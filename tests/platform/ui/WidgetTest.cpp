/*
 * Drives sliders, toggles and on-screen controls with fed pointer and touch input, then checks the
 * values, events and virtual input that come out. Each test builds its widgets in a scene load,
 * feeds positions in screen pixels and runs frames, since input takes effect only as frames pass.
 * Expected values follow from the widgets' placement on the 1280 x 720 screen, so moving or
 * resizing a widget means working them out again. Listeners record what they hear, which separates
 * a value that changed from one that was merely set again.
 */
#include "tests/platform/ui/UiFixture.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenLookPad.h"
#include "platform/ui/OnScreenStick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using namespace platform::test;
using ::testing::ElementsAre;

namespace
{
// Constant pixel size makes widget sizes equal screen pixels, so pointer positions can be computed
// by hand.
Canvas& PixelCanvas()
{
    Canvas& c = DefaultControls::CreateCanvas("Canvas");
    c.GetComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    return c;
}
} // namespace

TEST(Slider, SetValueClampsRoundsAndNotifiesOnlyOnChange)
{
    UiWorld w;
    Slider* s = nullptr;
    w.LoadScene("S", [&] { s = &DefaultControls::CreateSlider("Slider", PixelCanvas().transform()); });
    std::vector<float> heard;
    s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    // The range is set after the listener is added, yet the first value heard is 6.5: changing the
    // limits raises no event.
    s->minValue = 1.5f;
    s->maxValue = 10;
    struct Step
    {
        // 0.2 is raised to 1.5 and heard, and -4 lands on 1.5 again in silence. 25 is cut to 10
        // and heard, and 10 is silent.
        float set, expect;
    } steps[] = {{6.5f, 6.5f}, {0.2f, 1.5f}, {-4, 1.5f}, {25, 10}, {10, 10}};
    for (const Step& st : steps)
    {
        s->SetValue(st.set);
        EXPECT_FLOAT_EQ(s->Value(), st.expect);
    }
    // The repeated 1.5 and 10 were no change.
    EXPECT_THAT(heard, ElementsAre(6.5f, 1.5f, 10.0f));

    s->wholeNumbers = true;
    s->SetValue(4.4f);
    EXPECT_FLOAT_EQ(s->Value(), 4.0f);
    // A narrower range reads clamped at once.
    s->maxValue = 3;
    EXPECT_FLOAT_EQ(s->Value(), 3.0f);
    // The range is now 1.5 to 3 and the value 3, so (3 - 1.5) / (3 - 1.5) gives 1.
    EXPECT_FLOAT_EQ(s->NormalizedValue(), 1.0f);
    s->SetValueWithoutNotify(2);
    // Only the rounded 4 was added. Neither the narrower maximum nor the silent set to 2 reached
    // the listener.
    EXPECT_THAT(heard, ElementsAre(6.5f, 1.5f, 10.0f, 4.0f));
}

TEST(Slider, PressingAndDraggingFollowsThePointerAndMovesFillAndHandle)
{
    UiWorld w;
    Slider* s = nullptr;
    w.LoadScene("S",
                [&] {
                    s = &DefaultControls::CreateSlider("Slider", PixelCanvas().transform(), {440, 40});
                });
    s->maxValue = 100;
    w.RunFrames(1);
    // The handle slides over the 400 px between the handle's half widths, centred on the screen.
    const float left = 640 - 200, y = 360;
    // 100 of the 400 px is a quarter of the track, hence 25 on a range of 0 to 100.
    w.MouseTo({left + 100, y});
    w.MouseButton(true);
    w.RunFrames(1);
    EXPECT_NEAR(s->Value(), 25, 0.01f);
    w.MouseTo({left + 300, y + 50}); // dragging off the track keeps following along it
    w.RunFrames(1);
    EXPECT_NEAR(s->Value(), 75, 0.01f);
    // Far off the screen's right side, so the value stops at the maximum.
    w.MouseTo({2000, y});
    w.RunFrames(1);
    EXPECT_FLOAT_EQ(s->Value(), 100);
    w.MouseButton(false);
    w.RunFrames(1);
    // Handle and fill follow through their anchors: at the maximum both sit at 1, the track's
    // right end.
    EXPECT_FLOAT_EQ(s->handleRect->anchorMin.x, 1.0f);
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 1.0f);

    s->interactable = false;
    // The same press gave 25 earlier; with the slider not interactable the value stays at 100.
    w.MouseTo({left + 100, y});
    w.MouseButton(true);
    w.RunFrames(1);
    w.MouseButton(false);
    w.RunFrames(1);
    EXPECT_FLOAT_EQ(s->Value(), 100);
}

TEST(Toggle, ClickFlipsItAndAGroupKeepsOneOn)
{
    UiWorld w;
    Toggle* a = nullptr;
    Toggle* b = nullptr;
    w.LoadScene("T",
                [&]
                {
                    Canvas& c = PixelCanvas();
                    ToggleGroup& g = c.gameObject().AddComponent<ToggleGroup>();
                    a = &DefaultControls::CreateToggle("A", c.transform(), "A");
                    b = &DefaultControls::CreateToggle("B", c.transform(), "B");
                    // Moves B 100 px down, so a click at its centre does not land on A.
                    b->rectTransform().anchoredPosition = Vector2(0, -100);
                    a->group = g;
                    b->group = g;
                    // Starts the group with A on, without raising its event.
                    a->SetIsOnWithoutNotify(true);
                });
    std::vector<bool> heardB;
    b->onValueChanged.AddListener([&](bool v) { heardB.push_back(v); });
    w.RunFrames(1);
    // The graphic shows the state: enabled while on, disabled while off.
    EXPECT_TRUE(a->graphic->Enabled());
    EXPECT_FALSE(b->graphic->Enabled());

    w.ClickMouse(CentreOf(b->rectTransform()));
    EXPECT_TRUE(b->IsOn());
    EXPECT_FALSE(a->IsOn());
    EXPECT_FALSE(a->graphic->Enabled());
    // The one that is on cannot be switched off by its own click.
    w.ClickMouse(CentreOf(b->rectTransform()));
    EXPECT_TRUE(b->IsOn());
    // One event for two clicks: the second changed nothing, so it was not announced.
    EXPECT_THAT(heardB, ElementsAre(true));
}

TEST(OnScreenControls, StickButtonAndLookPadFeedTheVirtualNames)
{
    UiWorld w;
    OnScreenStick* stick = nullptr;
    OnScreenButton* jump = nullptr;
    CanvasGroup* group = nullptr;
    w.LoadScene(
        "C",
        [&]
        {
            Canvas& c = PixelCanvas();
            group = &c.gameObject().AddComponent<CanvasGroup>();
            // The pad covers the whole canvas and is created first, so touches on the stick and
            // button added after it go to them.
            DefaultControls::CreateLookPad("LookPad", c.transform(), {1280, 720}).rectTransform().Stretch();
            stick = &DefaultControls::CreateStick("Stick", c.transform(), 200);
            stick->movementRange = 50;
            stick->rectTransform().anchoredPosition = Vector2(-400, 0); // centre at (240, 360)
            jump = &DefaultControls::CreateOnScreenButton("Jump", c.transform(), "Jump", "Jump", 100);
            jump->rectTransform().anchoredPosition = Vector2(400, 0); // centre at (1040, 360)
        });
    w.RunFrames(1);

    // Finger 0 pushes the stick right and past its range upward; finger 1 holds jump. The UI step
    // sets the names, and the next frame's input state shows them.
    w.TouchDown(0, {265, 360});
    w.TouchDown(1, {1040, 360});
    w.RunFrames(2);
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), 0.5f, 1e-4f);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    // 140 px above the centre is cut to the 50 px range, so the axis reads 1 and the knob stops at
    // 50.
    w.TouchMove(0, {240, 500});
    w.RunFrames(2);
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 1.0f, 1e-4f);
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), 0.0f, 1e-4f);
    EXPECT_NEAR(stick->knob->anchoredPosition.y, 50, 1e-3f);
    EXPECT_TRUE(Input::GetButton("Jump"));

    // Losing interactivity (the HUD takes focus) lets everything go.
    group->interactable = false;
    w.RunFrames(3);
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    // The old touches end before the group is switched on again, so they cannot drive the controls
    // in the next part.
    w.TouchUp(0, {240, 500});
    w.TouchUp(1, {1040, 360});
    w.RunFrames(2);
    group->interactable = true;

    // A drag on the pad reads like mouse motion: 40 px at 0.1 per pixel.
    w.TouchDown(2, {700, 600});
    w.RunFrames(1);
    w.TouchMove(2, {740, 600});
    w.RunFrames(2);
    EXPECT_NEAR(Input::GetAxisRaw("Mouse X"), 4.0f, 1e-4f);
    w.RunFrames(1);
    // Unlike the stick, the pad reports movement and not position: a resting finger reads 0 on the
    // next frame.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);
}
