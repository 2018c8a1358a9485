/*
 * Checks tweens made in code: timing on game and real time, delays, loops, control through handles
 * and by id, links to objects, and easing curves. Most tests drive a plain float through a getter
 * and a setter, run a counted number of 0.02 s frames, and compare the float with linear progress.
 * One second is therefore 50 frames, and the value after n frames of a 0 to 1 tween is n / 50.
 * Finished tweens are removed unless auto-kill is turned off, which decides whether a later
 * restart can find them.
 */
#include "support/World.h"

#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/TweenManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;

namespace
{
/// A float driven by tweens, with a count of completions.
struct Value
{
    float v = 0;
    int completions = 0;
    // The getter, setter and completion callback all capture `this`, so the value must stay at the
    // same address while its tween runs. The returned handle can be configured further, as the
    // tests do with delays, loops and ids.
    Tween To(float end, float duration)
    {
        return Tween::To([this] { return v; }, [this](float x) { v = x; }, end, duration)
            .SetEase(Ease::Linear)
            .OnComplete([this] { ++completions; });
    }
};
} // namespace

TEST(Tween, GameTimeTweenCompletesAfterItsDurationAndCallsBackOnce)
{
    World w; // 0.02 s frames
    Value x;
    Tween t = x.To(1, 1);
    w.RunFrames(25);
    EXPECT_NEAR(x.v, 0.5f, 1e-5);
    // Frame 49 of 50: the tween must still be playing, so that completion is pinned to exactly the
    // next frame.
    w.RunFrames(24);
    EXPECT_EQ(x.completions, 0);
    EXPECT_TRUE(t.IsPlaying());
    w.RunFrames(1);
    EXPECT_FLOAT_EQ(x.v, 1);
    EXPECT_EQ(x.completions, 1);
    EXPECT_FALSE(t.IsActive()); // auto-killed
    w.RunFrames(10);
    EXPECT_EQ(x.completions, 1);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST(Tween, AtTimeScaleZeroOnlyRealTimeTweensMove)
{
    World w;
    Time::SetTimeScale(0);
    Value game, real;
    game.To(1, 1);
    real.To(1, 1).SetUnscaled();
    // Real time advances 0.02 s a frame even at scale zero, and 49 frames give 0.98.
    w.RunFrames(49);
    EXPECT_FLOAT_EQ(game.v, 0);
    EXPECT_NEAR(real.v, 0.98f, 1e-5);
    EXPECT_EQ(real.completions, 0);
    w.RunFrames(1);
    EXPECT_EQ(real.completions, 1);
    EXPECT_FLOAT_EQ(real.v, 1);
    w.RunFrames(100);
    EXPECT_FLOAT_EQ(game.v, 0);
    EXPECT_EQ(game.completions, 0);

    // Half speed: the game-time tween takes twice as long.
    Time::SetTimeScale(0.5f);
    // Each frame now adds 0.01 s of game time, so the one-second tween needs 100 frames. The
    // frames spent at scale zero added nothing.
    w.RunFrames(99);
    EXPECT_EQ(game.completions, 0);
    w.RunFrames(1);
    EXPECT_EQ(game.completions, 1);
}

TEST(Tween, TweenStartedDuringAFrameFirstMovesInTheNextFrame)
{
    World w;
    struct Starter : Component
    {
        Value* x = nullptr;
        int frames = 0;
        void Update() override
        {
            // The tween starts in the middle of frame 3. Its 0.1 s are then frames 4 to 8, which
            // is why 4 more frames leave it unfinished and the fifth completes it.
            if (++frames == 3) x->To(1, 0.1f);
        }
    };
    Value x;
    w.LoadScene("s", [&] { GameObject::Create("s").AddComponent<Starter>().x = &x; });
    w.RunFrames(3);
    EXPECT_FLOAT_EQ(x.v, 0);
    w.RunFrames(4);
    EXPECT_EQ(x.completions, 0);
    w.RunFrames(1); // 0.1 s after it was started
    EXPECT_EQ(x.completions, 1);
}

TEST(Tween, DelayWaitsAndTheStartValueIsReadWhenItEnds)
{
    World w;
    Value x;
    x.To(10, 0.2f).SetDelay(0.1f);
    w.RunFrames(4);
    x.v = 5; // moved by something else during the delay
    // The delay runs out on this fifth frame, and the tween takes 5 as its start without moving
    // yet.
    w.RunFrames(1);
    EXPECT_FLOAT_EQ(x.v, 5);
    // Half of the way from 5 to 10. Had the start been read at creation, the value would be 5
    // here.
    w.RunFrames(5); // 0.1 s into the 0.2 s tween
    EXPECT_NEAR(x.v, 7.5f, 1e-4);
    w.RunFrames(5);
    EXPECT_FLOAT_EQ(x.v, 10);
    EXPECT_EQ(x.completions, 1);
}

TEST(Tween, YoyoLoopsComeBackAndEndlessLoopsNeverComplete)
{
    World w;
    Value yo, endless;
    // The loop count includes the way back: two loops are one trip to 1 and one return to 0, with
    // a single completion at the end.
    yo.To(1, 0.1f).SetLoops(2, LoopType::Yoyo);
    Tween e = endless.To(1, 0.1f).SetLoops(-1);
    w.RunFrames(5);
    EXPECT_NEAR(yo.v, 1, 1e-4);
    // Three frames into the second loop of five: the yoyo tween is at 1 - 0.6, while the endless
    // one has jumped back to 0 and climbed to 0.6.
    w.RunFrames(3);
    EXPECT_NEAR(yo.v, 0.4f, 1e-4);
    EXPECT_NEAR(endless.v, 0.6f, 1e-4);
    w.RunFrames(2);
    EXPECT_FLOAT_EQ(yo.v, 0);
    EXPECT_EQ(yo.completions, 1);
    w.RunFrames(100);
    e.Complete(); // ignored: there is no end to jump to
    EXPECT_TRUE(e.IsPlaying());
    EXPECT_EQ(endless.completions, 0);
}

TEST(Tween, CompleteKillPauseAndRewind)
{
    World w;
    Value a, b, c;
    Tween ta = a.To(1, 1);
    Tween tb = b.To(1, 1);
    Tween tc = c.To(1, 1).SetAutoKill(false);
    w.RunFrames(10);
    // Complete jumps to the end value and runs the callback inside the call, with no frame needed.
    ta.Complete();
    EXPECT_FLOAT_EQ(a.v, 1);
    EXPECT_EQ(a.completions, 1);
    // Kill leaves the value where it is and does not run the completion callback.
    tb.Kill();
    const float frozen = b.v;
    tc.Pause();
    w.RunFrames(10);
    EXPECT_FLOAT_EQ(b.v, frozen);
    EXPECT_EQ(b.completions, 0);
    EXPECT_NEAR(c.v, 0.2f, 1e-5);
    tc.Play();
    // The pause kept the progress at 0.2, so 40 frames cover the remaining 0.8 s.
    w.RunFrames(40);
    EXPECT_EQ(c.completions, 1);
    EXPECT_TRUE(tc.IsActive()); // kept for a restart
    // Rewind goes back to the start and stays there, as the next frames show; Restart is needed to
    // play again.
    tc.Rewind();
    EXPECT_FLOAT_EQ(c.v, 0);
    w.RunFrames(5);
    EXPECT_FLOAT_EQ(c.v, 0);
    tc.Restart();
    w.RunFrames(50);
    EXPECT_EQ(c.completions, 2);
}

TEST(Tween, LinkedTweenDiesWithItsObject)
{
    World w;
    Transform* t = nullptr;
    w.LoadScene("s", [&] { t = &GameObject::Create("mover").transform(); });
    // Move needs no explicit link: destroying the transform's object is enough to end the tween,
    // so it never writes to a transform that is gone.
    Tween move = Tween::Move(*t, {10, 0, 0}, 1).SetEase(Ease::Linear);
    w.RunFrames(10);
    EXPECT_NEAR(t->Position().x, 2, 1e-4);
    Destroy(t->gameObject());
    w.RunFrames(2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST(Tween, ControlByIdReachesEveryLiveTweenWithThatId)
{
    World w;
    Value a, b, other;
    a.To(1, 1).SetId("FadeIn");
    b.To(1, 1).SetId("FadeIn").SetAutoKill(false);
    other.To(1, 1).SetId("FadeOut");
    w.RunFrames(10);
    EXPECT_EQ(TweenManager::Pause("FadeIn"), 2);
    w.RunFrames(10);
    EXPECT_NEAR(a.v, 0.2f, 1e-5);
    EXPECT_NEAR(other.v, 0.4f, 1e-5);
    // Paused tweens can be completed too, and both callbacks have run by the time the call
    // returns.
    EXPECT_EQ(TweenManager::Complete("FadeIn"), 2);
    EXPECT_EQ(a.completions + b.completions, 2);
    // Only b outlived its completion; restarting brings it back to its start.
    EXPECT_EQ(TweenManager::Restart("FadeIn"), 1);
    EXPECT_FLOAT_EQ(b.v, 0);
    w.RunFrames(50);
    EXPECT_EQ(b.completions, 2);
    EXPECT_EQ(TweenManager::Kill("Nothing"), 0);
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndInOutCurvesPassTheMiddle)
{
    // Walks the enum by number, which relies on its values being consecutive from 0 with
    // InOutBounce last; a curve added after it would not be covered.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i)
    {
        const auto e = static_cast<Ease>(i);
        // The ends are compared exactly, since a tween has to land on its end value without
        // rounding error. Progress outside 0 to 1 is clamped.
        EXPECT_EQ(easing::Evaluate(e, 0), 0) << i;
        EXPECT_EQ(easing::Evaluate(e, 1), 1) << i;
        EXPECT_EQ(easing::Evaluate(e, -3), 0) << i;
        EXPECT_EQ(easing::Evaluate(e, 7), 1) << i;
    }
    for (Ease e : {Ease::Linear, Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                   Ease::InOutCirc, Ease::InOutExpo})
        EXPECT_NEAR(easing::Evaluate(e, 0.5f), 0.5f, 1e-4) << static_cast<int>(e);
    EXPECT_LT(easing::Evaluate(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(easing::Evaluate(Ease::OutQuad, 0.5f), 0.5f);
    EXPECT_LT(easing::Evaluate(Ease::InBack, 0.2f), 0); // overshoots backwards first
}

TEST(Tween, CustomCurveShapesTheProgress)
{
    World w;
    Value x;
    x.To(1, 1).SetEase([](float t) { return t < 0.5f ? 0.0f : 1.0f; });
    // Progress is 0.48 here and 0.52 two frames later. Stepping over 0.5 keeps rounding from
    // deciding the result.
    w.RunFrames(24);
    EXPECT_FLOAT_EQ(x.v, 0);
    w.RunFrames(2);
    EXPECT_FLOAT_EQ(x.v, 1);
}
