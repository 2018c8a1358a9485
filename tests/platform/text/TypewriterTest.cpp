/*
 * Types and hides text on a UI label frame by frame and checks what is visible and which events
 * are raised at which frame. A rig builds the label and its typewriter inside a scene load and
 * writes each event down with its frame number. The tests then run the world a counted number of
 * frames of 0.02 s, so a wait of 0.1 s is 5 frames. The first character appears on the first frame
 * after ShowText, which puts a character due at t seconds on frame 1 + t / 0.02.
 */
#include "support/World.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/text/Typewriter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DefaultControls.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using namespace platform::test;
using ::testing::ElementsAre;

namespace
{
// A label with a typewriter; records what it raises and when (frame numbers from the start).
struct Rig
{
    Text* text = nullptr;
    Typewriter* tw = nullptr;
    std::vector<std::string> events;

    // Has to run inside a scene load. The listeners capture `this`, so the rig must not be copied
    // or moved afterwards.
    void Build()
    {
        Canvas& c = DefaultControls::CreateCanvas("Canvas");
        text = &DefaultControls::CreateText("Line", c.transform(), "");
        tw = &text->gameObject().AddComponent<Typewriter>();
        tw->waitForNormalChars = 0.1f; // 5 frames of 0.02 s
        tw->waitMiddle = 0.2f;
        tw->waitLong = 0.3f;
        tw->disappearanceSpeed = 0.04f;
        tw->onMessage.AddListener([this](std::string m) { Note("msg:" + m); });
        tw->onTextShowed.AddListener([this] { Note("showed"); });
        tw->onTextDisappeared.AddListener([this] { Note("gone"); });
    }
    // Stores entries such as "showed@36", which lets one list check content, order and timing
    // together.
    void Note(const std::string& e)
    {
        events.push_back(e + "@" + std::to_string(Time::FrameCount() - start));
    }
    // Set by a test just before ShowText, so that frame numbers count from that call; left at 0,
    // they count from the world's own first frame.
    unsigned long long start = 0;
    // The number of characters let through, where -1 means no limit, as it is once typing has
    // finished.
    int Visible() const { return text->maxVisibleCharacters; }
};
} // namespace

TEST(Typewriter, RevealsOneCharacterPerWaitWithLongerWaitsAfterPunctuation)
{
    World w;
    Rig r;
    w.LoadScene("T", [&] { r.Build(); });
    w.RunFrames(1);
    r.start = Time::FrameCount();
    r.tw->ShowText("a.b,c");
    EXPECT_TRUE(r.tw->IsTyping());
    EXPECT_EQ(r.text->text, "a.b,c");
    EXPECT_EQ(r.Visible(), 0);
    // a at 0 s, '.' at 0.1, b after the long wait at 0.4, ',' at 0.5, c after the middle wait at 0.7.
    struct Expect
    {
        // Frames follow from the times above: 0.1 s is frame 6, 0.4 s is 21 and 0.5 s is 26. The
        // pairs 5/6 and 20/21 check both sides of a change.
        int frame, visible;
    } timeline[] = {{1, 1}, {5, 1}, {6, 2}, {20, 2}, {21, 3}, {26, 4}, {35, 4}};
    int frame = 0;
    for (const Expect& e : timeline)
    {
        w.RunFrames(e.frame - frame);
        frame = e.frame;
        EXPECT_EQ(r.Visible(), e.visible) << "frame " << e.frame;
    }
    EXPECT_TRUE(r.tw->IsTyping());
    // Frame 36 is 0.7 s: the last character appears and typing ends in the same frame, so the
    // count goes from 4 straight to -1.
    w.RunFrames(1);
    EXPECT_FALSE(r.tw->IsTyping());
    EXPECT_EQ(r.Visible(), -1);
    EXPECT_THAT(r.events, ElementsAre("showed@36"));
}

TEST(Typewriter, MarkersFireWhenTypingReachesThemAndAreRemovedFromTheText)
{
    World w;
    Rig r;
    w.LoadScene("T", [&] { r.Build(); });
    w.RunFrames(1);
    r.start = Time::FrameCount();
    // Markers and rich text tags take no typing time. The letters of "you" fall on frames 16, 21
    // and 26, and the end marker fires with the last one.
    r.tw->ShowText("<?wave>Hi <?nod><b>you</b><?end>");
    EXPECT_EQ(r.text->text, "Hi <b>you</b>");
    w.RunFrames(40);
    // "Hi " takes 3 waits of 5 frames; "you" begins at frame 16 and ends at frame 26.
    EXPECT_THAT(r.events, ElementsAre("msg:wave@1", "msg:nod@16", "msg:end@26", "showed@26"));
}

TEST(Typewriter, SkipShowsEverythingAndTheRemainingMarkersFireOnceOnRequest)
{
    World w;
    Rig r;
    w.LoadScene("T", [&] { r.Build(); });
    w.RunFrames(1);
    r.start = Time::FrameCount();
    r.tw->ShowText("<?a>one <?b>two <?c>three");
    w.RunFrames(3);
    // A tap while typing: skip, fire the cues not reached yet, stop.
    r.tw->SkipTypewriter();
    EXPECT_FALSE(r.tw->IsTyping());
    EXPECT_EQ(r.Visible(), -1);
    // Fires b and c in text order; "showed" already came from the skip. The second call below adds
    // nothing, since each marker fires once.
    r.tw->TriggerRemainingEvents();
    r.tw->StopShowingText();
    r.tw->TriggerRemainingEvents();
    w.RunFrames(100);
    EXPECT_THAT(r.events, ElementsAre("msg:a@1", "showed@3", "msg:b@3", "msg:c@3"));
}

TEST(Typewriter, StopKeepsWhatIsShownAndTimeScaleZeroFreezesTyping)
{
    World w;
    Rig r;
    w.LoadScene("T", [&] { r.Build(); });
    w.RunFrames(1);
    r.tw->ShowText("abcdef");
    w.RunFrames(6); // a and b
    EXPECT_EQ(r.Visible(), 2);
    Time::SetTimeScale(0);
    // With game time stopped the wait for c does not advance, so after the switch to unscaled time
    // it still needs its full 5 frames.
    w.RunFrames(50);
    EXPECT_EQ(r.Visible(), 2);
    EXPECT_TRUE(r.tw->IsTyping());
    r.tw->useUnscaledTime = true;
    w.RunFrames(5);
    EXPECT_EQ(r.Visible(), 3);
    Time::SetTimeScale(1);
    // Stopping is not finishing: the limit stays at 3 and "showed" is not raised.
    r.tw->StopShowingText();
    w.RunFrames(50);
    EXPECT_EQ(r.Visible(), 3);
    EXPECT_FALSE(r.tw->IsTyping());
    EXPECT_TRUE(r.events.empty());
}

TEST(Typewriter, DisappearingHidesInReadingOrderThenNotifiesAndEmptyTextClears)
{
    World w;
    Rig r;
    w.LoadScene("T", [&] { r.Build(); });
    // Without the typewriter effect ShowText shows the whole text in the call itself, so the cue
    // and "showed" are both noted at frame 0.
    r.tw->useTypeWriter = false;
    w.RunFrames(1);
    r.start = Time::FrameCount();
    r.tw->ShowText("<?cue>abcd");
    EXPECT_EQ(r.Visible(), -1);
    r.tw->StartDisappearingText();
    w.RunFrames(1);
    EXPECT_EQ(r.text->firstVisibleCharacter, 1);
    // One more character every 2 frames: the fourth is gone at frame 7.
    w.RunFrames(5);
    EXPECT_EQ(r.text->firstVisibleCharacter, 3);
    w.RunFrames(1);
    EXPECT_EQ(r.text->firstVisibleCharacter, 4);
    EXPECT_FALSE(r.tw->IsDisappearing());
    EXPECT_EQ(r.text->text, "abcd"); // the string stays until shown again
    // Empty text ends without typing and raises no second "showed", as the event list below
    // confirms.
    r.tw->ShowText("");
    EXPECT_EQ(r.text->text, "");
    EXPECT_FALSE(r.tw->IsTyping());
    w.RunFrames(5);
    EXPECT_THAT(r.events, ElementsAre("msg:cue@0", "showed@0", "gone@7"));
}
