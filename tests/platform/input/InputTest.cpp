/*
 * Feeds raw device events into Input and checks what the named buttons and axes read afterwards.
 * Events for keys, pads, mouse, touches and on-screen controls are gathered by Feed or the
 * virtual-control calls, and RunFrames turns them into that frame's down, held and up states and
 * smoothed axis values; hence the steady pattern of feed, run, read. The World at the top of each
 * test comes before any Input call. The last test sends SDL events through HandleSdlEvent instead
 * of Feed.
 */
#include "support/World.h"

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Time.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;

namespace
{
struct ButtonRead
{
    bool held, down, up;
    bool operator==(const ButtonRead&) const = default;
};
// GoogleTest finds this overload by argument type and uses it to print a mismatch in words instead
// of raw bytes.
void PrintTo(const ButtonRead& b, std::ostream* os) { *os << "{held " << b.held << ", down " << b.down << ", up " << b.up << "}"; }

ButtonRead Read(std::string_view name)
{
    return {Input::GetButton(name), Input::GetButtonDown(name), Input::GetButtonUp(name)};
}

constexpr ButtonRead kIdle{false, false, false}, kDown{true, true, false}, kHeld{true, false, false},
    kUp{false, false, true}, kTap{false, true, true};

void Key(KeyCode k, bool down) { Input::Feed(InputEvent::Key(k, down)); }
} // namespace

TEST(Input, KeyboardButtonGoesDownHeldUpOneFrameEach)
{
    World w;
    Key(KeyCode::Space, true);
    w.RunFrames(1);
    EXPECT_EQ(Read("Jump"), kDown);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    w.RunFrames(1);
    EXPECT_EQ(Read("Jump"), kHeld);
    Key(KeyCode::Space, false);
    w.RunFrames(1);
    EXPECT_EQ(Read("Jump"), kUp);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    w.RunFrames(1);
    EXPECT_EQ(Read("Jump"), kIdle);
}

TEST(Input, TapBetweenTwoFramesReadsAsPressedAndReleasedInOneFrame)
{
    World w;
    Key(KeyCode::E, true);
    // By the time the frame runs the key is up again, so sampling its state would miss the tap;
    // the events themselves have to be remembered.
    Key(KeyCode::E, false);
    Input::SetVirtualButton("Fire1", true);
    Input::SetVirtualButton("Fire1", false);
    w.RunFrames(1);
    EXPECT_EQ(Read("Interact"), kTap);
    EXPECT_EQ(Read("Fire1"), kTap);
    w.RunFrames(1);
    EXPECT_EQ(Read("Interact"), kIdle);
    EXPECT_EQ(Read("Fire1"), kIdle);
}

TEST(Input, TwoSourcesOfOneNameMakeOnePressUntilBothLetGo)
{
    World w;
    Key(KeyCode::LeftShift, true);
    w.RunFrames(1);
    // The pad button joins a name that is already held, so it gives no second down; the up comes
    // when the last source lets go.
    Input::Feed(InputEvent::GamepadButtonEvent(1, GamepadButton::B, true));
    w.RunFrames(1);
    EXPECT_EQ(Read("Run"), kHeld);
    Key(KeyCode::LeftShift, false);
    w.RunFrames(1);
    EXPECT_EQ(Read("Run"), kHeld);
    Input::Feed(InputEvent::GamepadButtonEvent(1, GamepadButton::B, false));
    w.RunFrames(1);
    EXPECT_EQ(Read("Run"), kUp);
}

TEST(Input, KeyAxisRawJumpsAndSmoothedRampsAtSensitivityThenFallsBackAtGravity)
{
    World w; // 0.02 s frames; the default axes move 3 units per second
    Key(KeyCode::W, true);
    w.RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.06f, 1e-5);
    w.RunFrames(9);
    // 10 frames of 3 * 0.02 = 0.06 give 0.6; 30 frames would give 1.8 and stop at 1. After
    // release, 5 frames take off 0.3.
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.6f, 1e-4);
    w.RunFrames(20);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
    Key(KeyCode::W, false);
    w.RunFrames(5);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.7f, 1e-4);
}

TEST(Input, OppositeKeysCancelAndSnapResetsTheSmoothedValue)
{
    World w;
    Key(KeyCode::D, true);
    w.RunFrames(10);
    EXPECT_GT(Input::GetAxis("Horizontal"), 0.5f);
    Key(KeyCode::A, true);
    w.RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    Key(KeyCode::D, false);
    w.RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1);
    // Snap: the smoothed value restarted from 0 instead of sweeping back through the positive side.
    EXPECT_LT(Input::GetAxis("Horizontal"), 0);
    // One step from 0 gives -0.06. Without the snap the value would still be near 0.5, from the
    // 0.6 built up by D.
    EXPECT_GT(Input::GetAxis("Horizontal"), -0.1f);
}

TEST(Input, GamepadSticksTriggersAndButtonsFeedTheNames)
{
    World w;
    // No event announces pad 7; its own input events are enough for it to be counted.
    auto axis = [](GamepadAxis a, float v) { Input::Feed(InputEvent::GamepadAxisEvent(7, a, v)); };
    axis(GamepadAxis::LeftX, 0.1f);  // inside the dead zone
    axis(GamepadAxis::LeftY, 1.0f);  // pushed forward
    axis(GamepadAxis::RightX, -0.5f);
    axis(GamepadAxis::RightTrigger, 0.8f);
    Input::Feed(InputEvent::GamepadButtonEvent(7, GamepadButton::A, true));
    w.RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1);
    // A stick is analog: the smoothed read is the stick itself, rescaled past the dead zone.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
    // The dead zone of 0.19 is taken off and the rest stretched back to 0..1, so -0.5 reads about
    // -0.383 and a full push still reaches 1.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), -(0.5f - 0.19f) / 0.81f, 1e-5);
    // The trigger is an analog axis, yet a pull to 0.8 reads as a button press of FlyUp.
    EXPECT_EQ(Read("FlyUp"), kDown);
    EXPECT_EQ(Read("Jump"), kDown);
    EXPECT_EQ(Input::GamepadCount(), 1);

    // Unplugging lets go of everything it held.
    InputEvent removed;
    removed.type = InputEvent::Type::GamepadRemoved;
    removed.device = 7;
    Input::Feed(removed);
    w.RunFrames(1);
    EXPECT_EQ(Read("Jump"), kUp);
    EXPECT_EQ(Read("FlyUp"), kUp);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0);
}

TEST(Input, MouseLooksOnlyWhileCapturedAndEachStepTakesItsMotionOnce)
{
    World w;
    // A free pointer points: it moves the position and turns nothing.
    Input::Feed(InputEvent::MouseMove({100, 200}, {40, 0}));
    w.RunFrames(1);
    EXPECT_EQ(Input::MousePosition(), Vector2(100, 200));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxisForStep("Mouse X"), 0);

    Input::SetCursorLocked(true);
    // Motion inside a frame adds up: 4 + 6 = 10 and -2 - 1 = -3, times 0.023 per unit.
    Input::Feed(InputEvent::MouseMove({100, 200}, {4, -2}));
    Input::Feed(InputEvent::MouseMove({100, 200}, {6, -1}));
    w.RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 10 * 0.023f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -3 * 0.023f);
    // Frames without a physics step keep their motion for the next step; a second step in the
    // same frame gets none of it.
    Input::Feed(InputEvent::MouseMove({100, 200}, {10, 0}));
    w.RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 10 * 0.023f);
    // GetAxis reports this frame's 10 units, while the step takes the 10 of the frame before as
    // well, 20 in all, and empties the store.
    EXPECT_FLOAT_EQ(Input::GetAxisForStep("Mouse X"), 20 * 0.023f);
    EXPECT_FLOAT_EQ(Input::GetAxisForStep("Mouse X"), 0);
    w.RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);

    // Motion not taken before the pointer is freed is dropped.
    Input::Feed(InputEvent::MouseMove({100, 200}, {10, 0}));
    w.RunFrames(1);
    Input::SetCursorLocked(false);
    EXPECT_FLOAT_EQ(Input::GetAxisForStep("Mouse X"), 0);
}

TEST(Input, TouchInUseFollowsTheLastDeviceTouched)
{
    World w;
    using T = InputEvent::Type;
    EXPECT_TRUE(Input::TouchInUse());
    Key(KeyCode::W, true);
    // No frame is run in this test: Feed settles the device in use at once.
    EXPECT_FALSE(Input::TouchInUse());
    Input::Feed(InputEvent::Touch(T::TouchDown, 1, {10, 10}));
    EXPECT_TRUE(Input::TouchInUse());
    // The window system's mouse copy of a touch is still the finger.
    InputEvent copy = InputEvent::MouseMove({10, 10}, {3, 0});
    copy.device = InputEvent::kFromTouch;
    Input::Feed(copy);
    EXPECT_TRUE(Input::TouchInUse());
    Input::Feed(InputEvent::MouseMove({10, 10}, {3, 0}));
    EXPECT_FALSE(Input::TouchInUse());
}

TEST(Input, PhysicsStepsReadTheValuesOfTheirFrame)
{
    // A 0.04 s frame over a 0.02 s fixed step gives two FixedUpdate calls per frame, so 2 frames
    // record 4 values.
    World w(World::Settings{0.04f, 1, {}});
    struct Probe : Component
    {
        std::vector<bool> downs;
        void FixedUpdate() override { downs.push_back(Input::GetButtonDown("Jump")); }
    };
    Probe* probe = nullptr;
    w.LoadScene("s", [&] { probe = &GameObject::Create("p").AddComponent<Probe>(); });
    Time::SetFixedDeltaTime(0.02f);
    Input::Script().Press("Jump");
    w.RunFrames(2);
    // Two steps per frame: both steps of the pressing frame see the press, neither of the next.
    EXPECT_THAT(probe->downs, ::testing::ElementsAre(true, true, false, false));
}

TEST(Input, VirtualControlsFeedTheSameNames)
{
    World w;
    Input::SetVirtualAxis("Horizontal", -0.4f);
    Input::AddVirtualAxisDelta("Mouse X", 0.25f);
    Input::AddVirtualAxisDelta("Mouse X", 0.25f);
    Input::SetVirtualButton("Ability2", true);
    w.RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.4f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.5f);
    EXPECT_EQ(Read("Ability2"), kDown);
    w.RunFrames(1);
    // The stick stays where it was put; the look pad's motion was read once.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.4f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_EQ(Read("Ability2"), kHeld);
}

TEST(Input, TouchesGoThroughBeganMovedStationaryEnded)
{
    World w;
    using T = InputEvent::Type;
    Input::Feed(InputEvent::Touch(T::TouchDown, 900, {10, 10}));
    w.RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The event's id 900 is mapped to a small fingerId counted from 0, and 901 becomes 1.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    Input::Feed(InputEvent::Touch(T::TouchDown, 901, {50, 50}));
    Input::Feed(InputEvent::Touch(T::TouchMove, 900, {15, 12}));
    w.RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 2));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Input::Feed(InputEvent::Touch(T::TouchUp, 900, {15, 12}));
    w.RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    // An ended touch is listed for one frame so that its end can be seen, then removed.
    w.RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    // A new finger takes the lowest free id.
    Input::Feed(InputEvent::Touch(T::TouchDown, 902, {1, 1}));
    w.RunFrames(1);
    // Finger 1 is still down, yet the new touch comes before it in the list, so an index does not
    // name the same touch from frame to frame.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

TEST(Input, FocusLossReleasesHeldKeysAndControls)
{
    World w;
    Key(KeyCode::W, true);
    Input::SetVirtualButton("Jump", true);
    Input::Feed(InputEvent::Touch(InputEvent::Type::TouchDown, 5, {1, 1}));
    w.RunFrames(1);
    InputEvent lost;
    lost.type = InputEvent::Type::FocusLost;
    // No release is fed for the key, the button or the finger, so the loss itself must end all
    // three. The touch ends as Canceled, not Ended, and is listed for one more frame.
    Input::Feed(lost);
    w.RunFrames(1);
    EXPECT_EQ(Read("Jump"), kUp);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    w.RunFrames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(Input, UnknownNameReadsNothingAndIsReportedOnce)
{
    World w;
    w.RunFrames(1);
    EXPECT_FALSE(Input::GetButtonDown("Jmup"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Jmup"), 0);
    EXPECT_EQ(w.Log().Count("no axis or button named 'Jmup'"), 1u);
}

TEST(InputSdl, WindowEventsReachTheNames)
{
    World w;
    // The height is needed to turn the window's y, which grows downward, into the engine's, which
    // grows upward: 720 - 20 = 700.
    Screen::SetSize(1280, 720);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    EXPECT_TRUE(Input::HandleSdlEvent(e));
    e.key.keysym.scancode = SDL_SCANCODE_1;
    Input::HandleSdlEvent(e);

    SDL_Event pad{};
    pad.type = SDL_CONTROLLERAXISMOTION;
    pad.caxis.which = 3;
    pad.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTY;
    pad.caxis.value = 32767; // pulled back
    Input::HandleSdlEvent(pad);
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    // SDL_Event is a union, so the button fields overlie the axis fields and are filled in again
    // for the new type.
    pad.cbutton.which = 3;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_X;
    Input::HandleSdlEvent(pad);

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 100;
    click.button.y = 20; // window points, +Y down
    Input::HandleSdlEvent(click);
    w.RunFrames(1);

    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1);
    EXPECT_TRUE(Input::GetButtonDown("Ability1"));
    // SDL's stick y is positive when pulled back, so the sign is turned; 32767 is the largest
    // signed 16-bit value and reads as a full 1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1);
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(100, 700));

    // Key repeats are not presses.
    e.key.repeat = 1;
    // The event still has type SDL_KEYDOWN, so the repeat flag alone sets it apart from a first
    // press; the key counts as held throughout.
    e.key.keysym.scancode = SDL_SCANCODE_1;
    Input::HandleSdlEvent(e);
    w.RunFrames(1);
    EXPECT_FALSE(Input::GetButtonDown("Ability1"));
    EXPECT_TRUE(Input::GetButton("Ability1"));
}
