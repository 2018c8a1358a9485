#include "content/autoplay/DeviceInput.h"

#include "support/World.h"

#include "platform/input/Input.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;
using content::DeviceInput;

namespace
{
// The bot's frame: its decisions were made, now its hands move, then the game runs a frame.
void Frame(World& w, DeviceInput& hands)
{
    hands.EndFrame();
    w.RunFrames(1);
}
} // namespace

// Moves are the bound keys, eight ways; presses are one frame down; a press right after letting the
// same key go still shows as a press (run toggled on just after a boost).
TEST(DeviceInput, IntentsAreTheBoundKeys)
{
    World w;
    DeviceInput hands;
    struct Case
    {
        float forward, right;
        bool w, a, s, d;
    };
    const Case moves[] = {
        {1, 0, true, false, false, false},      {0.92f, 0.38f, true, false, false, false},
        {0.7f, 0.7f, true, false, false, true}, {-0.2f, -0.95f, false, true, false, false},
        {-0.7f, 0.7f, false, false, true, true}, {0, 0, false, false, false, false},
    };
    for (const Case& c : moves)
    {
        hands.Move(c.forward, c.right);
        Frame(w, hands);
        const std::string at = std::to_string(c.forward) + ", " + std::to_string(c.right);
        EXPECT_EQ(Input::GetKey(KeyCode::W), c.w) << at;
        EXPECT_EQ(Input::GetKey(KeyCode::A), c.a) << at;
        EXPECT_EQ(Input::GetKey(KeyCode::S), c.s) << at;
        EXPECT_EQ(Input::GetKey(KeyCode::D), c.d) << at;
    }

    hands.Press("Jump");
    Frame(w, hands);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    Frame(w, hands);
    EXPECT_TRUE(Input::GetButtonUp("Jump"));

    hands.Hold("Run");
    Frame(w, hands);
    EXPECT_TRUE(Input::GetButton("Run"));
    hands.Release("Run");
    hands.Press("Run");
    Frame(w, hands);
    EXPECT_TRUE(Input::GetButtonUp("Run"));
    Frame(w, hands);
    EXPECT_TRUE(Input::GetButtonDown("Run"));
    Frame(w, hands);
    EXPECT_FALSE(Input::GetButton("Run"));

    // The player's own controls are used; a name with nothing bound is a fault said once.
    InputBindings bindings = Input::Bindings();
    InputBinding jump = *bindings.Find("Jump");
    jump.positive = {KeyCode::J};
    bindings.Set(jump);
    InputBinding interact = *bindings.Find("Interact");
    interact.positive.clear();
    bindings.Set(interact);
    Input::SetBindings(bindings);
    hands.Press("Jump");
    hands.Press("Interact");
    Frame(w, hands);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::J));
    EXPECT_FALSE(Input::GetButtonDown("Interact"));
    EXPECT_TRUE(w.Log().Contains(LogLevel::Error, "no key or mouse button is bound to Interact"));
    Input::SetBindings(InputBindings::Defaults());
}

// A tap is the mouse moved onto the element and its left button pressed and let go there, through
// the UI's pointer handling: whatever covers the element takes it instead.
TEST(DeviceInput, ClicksAreTheMouseOnTheElementsCentre)
{
    World w;
    DeviceInput hands;
    int clicks = 0;
    Image* cover = nullptr;
    w.LoadScene("P", [&] {
        Canvas& canvas = DefaultControls::CreateCanvas("Canvas");
        canvas.GetComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        Button& button = DefaultControls::CreateButton("PlayButton", canvas.transform(), "Play");
        button.rectTransform().anchoredPosition = {200, -100};
        button.onClick.AddListener([&clicks] { ++clicks; });
        cover = &DefaultControls::CreateImage("Cover", canvas.transform(), {0, 0}, nullptr, Color(1, 1, 1, 0));
        cover->rectTransform().Stretch();
        cover->raycastTarget = false;
    });
    w.RunFrames(1);
    hands.Click("Canvas/PlayButton");
    Frame(w, hands);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(Screen::Width() / 2 + 200, Screen::Height() / 2 - 100));
    EXPECT_EQ(clicks, 0) << "clicked on the release";
    Frame(w, hands);
    EXPECT_EQ(clicks, 1);

    cover->raycastTarget = true;
    hands.Click("Canvas/PlayButton");
    Frame(w, hands);
    Frame(w, hands);
    EXPECT_EQ(clicks, 1);
}

// Camera turns are mouse motion, which looks around only while the pointer is captured.
TEST(DeviceInput, TurnsAreMouseMotion)
{
    World w;
    DeviceInput hands;
    hands.Turn(0.5f);
    Frame(w, hands);
    EXPECT_EQ(Input::GetAxisForStep("Mouse X"), 0) << "a free pointer points";
    Input::SetCursorLocked(true);
    Frame(w, hands);
    EXPECT_NEAR(Input::GetAxisForStep("Mouse X"), 0.5f, 1e-4f);
    hands.Turn(0);
    Frame(w, hands);
    EXPECT_EQ(Input::GetAxisForStep("Mouse X"), 0);
    Input::SetCursorLocked(false);
}
