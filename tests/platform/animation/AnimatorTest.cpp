/*
 * Exercises the animator through whole frames of a simulated world: callback order, cross-fades,
 * root motion, events, parameters, layers and bones. Most tests build a controller in code, put it
 * on a small skeleton inside LoadScene, run a counted number of frames and read back state info,
 * bone angles or a journal written by state behaviours and an owner component. Unless a test sets
 * another frame time, an update lasts 0.02 s, and the expected numbers follow from that. A journal
 * is shared by pointer, so it stays readable after the object that wrote to it is gone.
 */
#include "tests/platform/animation/AnimationFixture.h"
#include "support/World.h"

#include "platform/runtime/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace platform;
using namespace platform::test;
using ::testing::ElementsAre;

namespace
{
/// States "A" and "B" with recording behaviours; A is the default.
std::shared_ptr<AnimatorController> TwoStates(const Journal& j, std::shared_ptr<AnimationClip> a = Clip("a"),
                                              std::shared_ptr<AnimationClip> b = Clip("b"))
{
    // There are no transitions between the two, so the state changes only when a test asks for it.
    auto c = std::make_shared<AnimatorController>("two");
    auto& layer = c->AddLayer("Base");
    layer.AddState("A", a).AddBehaviour<RecordingBehaviour>(j, "A");
    layer.AddState("B", b).AddBehaviour<RecordingBehaviour>(j, "B");
    return c;
}

// Compares whole entries, so the label and the phase must both match.
size_t CountOf(const Journal& j, const std::string& entry) { return std::count(j->begin(), j->end(), entry); }

// A one-state controller with a float "Speed" and a bool "Ready"; `swapped` declares them the
// other way round, with other defaults (Speed 7, Ready true).
std::shared_ptr<AnimatorController> SpeedAndReady(const std::string& name, bool swapped)
{
    // Swapping the order puts Ready at index 0 and Speed at index 1. An index remembered from the
    // other controller would therefore reach the wrong parameter, and the different defaults make
    // the mistake visible.
    auto c = std::make_shared<AnimatorController>(name);
    if (swapped)
    {
        c->AddBool("Ready", true);
        c->AddFloat("Speed", 7);
    }
    else
    {
        c->AddFloat("Speed");
        c->AddBool("Ready");
    }
    c->AddLayer("Base").AddState("Idle");
    return c;
}
} // namespace

TEST(Animator, OneUpdateRunsEnterUpdateEventsMoveOwnerThenExit)
{
    World w;
    auto j = NewJournal();
    auto a = Clip("a");
    // Lies inside the first update, which covers 0 to 0.02 s, so it fires on the first frame.
    a->AddEvent(0.01f, "Ev", "a");
    auto b = Clip("b");
    b->AddEvent(0, "Ev", "b");
    Animator* anim = nullptr;
    w.LoadScene("S", [&] {
        anim = &MakeCharacter(TwoStates(j, a, b));
        anim->gameObject().AddComponent<Owner>(j);
    });
    w.RunFrames(1);
    EXPECT_THAT(*j, ElementsAre("A.enter", "A.update", "event:a", "A.move", "OnAnimatorMove"));

    j->clear();
    anim->CrossFadeInFixedTime("B", 0);
    // The call only records the wish; callers still see the old state until the animator has
    // updated.
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "A") << "requests wait for the next update";
    w.RunFrames(1);
    // Even a fade of length zero runs one update with both states alive. A still gets its update
    // and move, and its exit comes after the owner has taken the root motion.
    EXPECT_THAT(*j, ElementsAre("B.enter", "A.update", "B.update", "event:b", "A.move", "B.move", "OnAnimatorMove",
                                "A.exit"));
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_FALSE(anim->IsInTransition(0));
}

TEST(Animator, BehavioursAcrossACrossFadeEnterNextUpdateBothExitPrevious)
{
    World w;
    auto j = NewJournal();
    Animator* anim = nullptr;
    w.LoadScene("S", [&] { anim = &MakeCharacter(TwoStates(j)); });
    w.RunFrames(1);
    j->clear();

    anim->CrossFadeInFixedTime("B", 0.05f); // three 0.02 s updates
    w.RunFrames(1);
    // There is no Owner on this character, so the journal holds state callbacks alone. The fade
    // stands at 0.02 / 0.05 = 0.4 after this update.
    EXPECT_THAT(*j, ElementsAre("B.enter", "A.update", "B.update", "A.move", "B.move"));
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "A") << "the state being left stays current";
    EXPECT_EQ(anim->GetNextAnimatorStateInfo(0).name, "B");
    j->clear();
    w.RunFrames(1);
    EXPECT_THAT(*j, ElementsAre("A.update", "B.update", "A.move", "B.move"));
    j->clear();
    w.RunFrames(1);
    // The third update reaches 0.06 s and so completes the 0.05 s fade. A is still updated and
    // moved in it before it exits.
    EXPECT_THAT(*j, ElementsAre("A.update", "B.update", "A.move", "B.move", "A.exit"));
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "B");
    // With no fade running the next state is reported as an empty info rather than as the last
    // target.
    EXPECT_TRUE(anim->GetNextAnimatorStateInfo(0).name.empty());
    j->clear();
    w.RunFrames(1);
    EXPECT_THAT(*j, ElementsAre("B.update", "B.move"));
}

TEST(Animator, CrossFadeToTheTargetAlreadyFadingInIsIgnoredButToThePlayingStateRestarts)
{
    World w;
    auto j = NewJournal();
    Animator* anim = nullptr;
    w.LoadScene("S", [&] { anim = &MakeCharacter(TwoStates(j)); });
    w.RunFrames(1);

    // Half of B's one-second length; asked again every frame, as game code does.
    for (int i = 0; i < 20; ++i)
    {
        anim->CrossFade("B", 0.5f);
        w.RunFrames(1);
    }
    // Twenty updates are 0.4 s of a 0.5 s fade. If a repeated request restarted the fade, it would
    // not come to an end while game code keeps asking.
    EXPECT_EQ(CountOf(j, "B.enter"), 1u);
    EXPECT_TRUE(anim->IsInTransition(0));
    EXPECT_NEAR(anim->GetNextAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-3f);
    // Brings the total to 0.52 s, just past the 0.5 s of the first request.
    w.RunFor(0.12);
    EXPECT_FALSE(anim->IsInTransition(0)) << "the fade finished on its first schedule";
    EXPECT_EQ(CountOf(j, "A.exit"), 1u);

    // B is now the playing state and not one fading in, so this request does restart it: B exits
    // and enters once more.
    anim->CrossFadeInFixedTime("B", 0);
    w.RunFrames(1);
    EXPECT_EQ(CountOf(j, "B.enter"), 2u);
    EXPECT_EQ(CountOf(j, "B.exit"), 1u);
    // One update after the restart, 0.02 s into a clip of 1 s.
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.02f, 1e-4f);
}

TEST(Animator, CrossFadeDurationIsAFractionOfTheTargetOrSeconds)
{
    struct Case
    {
        bool fixed;
        float duration;
        int updatesInTransition;
    };
    // B lasts 2 s; frames last 1/16 s so the sums are exact.
    for (const Case c : {Case{false, 0.25f, 8}, Case{true, 0.25f, 4}, Case{false, 0, 0}, Case{true, 0, 0}})
    {
        World::Settings settings;
        settings.frameTime = 0.0625f;
        World w(settings);
        auto j = NewJournal();
        Animator* anim = nullptr;
        w.LoadScene("S", [&] { anim = &MakeCharacter(TwoStates(j, Clip("a"), Clip("b", 2))); });
        // Starts A first, so that there is a playing state to fade from.
        w.RunFrames(1);
        if (c.fixed)
            anim->CrossFadeInFixedTime("B", c.duration);
        else
            anim->CrossFade("B", c.duration);
        int updates = 0;
        for (; updates < 20; ++updates)
        {
            w.RunFrames(1);
            // Leaves before the counter goes up, so the update that ended the fade is added back
            // in the check below.
            if (!anim->IsInTransition(0)) break;
        }
        // A duration of zero still needs one update to take effect, hence the lower bound of 1.
        EXPECT_EQ(updates + 1, std::max(c.updatesInTransition, 1)) << "fixed " << c.fixed << " duration " << c.duration;
        EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "B");
    }
}

TEST(Animator, NormalisedTimeKeepsGrowingPastOne)
{
    for (const bool loop : {true, false})
    {
        World w;
        Animator* anim = nullptr;
        auto c = std::make_shared<AnimatorController>();
        c->AddLayer("Base").AddState("Run", Clip("run", 0.5f, loop)).tag = "Move";
        w.LoadScene("S", [&] { anim = &MakeCharacter(c); });
        w.RunFrames(50);
        const AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
        // Fifty updates are 1 s, two passes of a 0.5 s clip. A clip that does not loop counts on
        // in the same way, so code can ask how long ago it ended.
        EXPECT_NEAR(info.normalizedTime, 2.0f, 1e-3f) << "loop " << loop;
        EXPECT_EQ(info.loop, loop);
        EXPECT_FLOAT_EQ(info.length, 0.5f);
        EXPECT_TRUE(info.IsTag("Move"));
        EXPECT_FALSE(info.IsName("Walk"));
    }
}

TEST(Animator, CuttingACrossFadeResumesFromTheBlendedPose)
{
    World w;
    auto j = NewJournal();
    auto c = TwoStates(j, SpinePose("a", 0), SpinePose("b", 80));
    // Added before the character is made, so the animator knows C from its start.
    c->Layers()[0].AddState("C", SpinePose("c", -80)).AddBehaviour<RecordingBehaviour>(j, "C");
    Animator* anim = nullptr;
    w.LoadScene("S", [&] { anim = &MakeCharacter(c); });
    w.RunFrames(1);
    anim->CrossFadeInFixedTime("B", 1);
    w.RunFrames(25);
    const float reached = SpinePitch(*anim);
    // Twenty-five updates are half of the 1 s fade, and halfway between 0 and 80 degrees is 40.
    EXPECT_NEAR(reached, 40, 2);

    j->clear();
    anim->CrossFadeInFixedTime("C", 1);
    w.RunFrames(1);
    // The state being left stops at once; the old target is now the one being left.
    EXPECT_EQ(j->at(0), "A.exit");
    EXPECT_EQ(j->at(1), "C.enter");
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "B");
    EXPECT_EQ(anim->GetNextAnimatorStateInfo(0).name, "C");
    // The new fade starts from the blended 40 degrees and not from B's 80. Its first update covers
    // 0.02 of the way to -80, so 40 - 0.02 * 120 gives about 37.6.
    EXPECT_NEAR(SpinePitch(*anim), reached - 0.02f * (reached + 80), 0.5f) << "no jump in the pose";

    w.RunFor(1.0);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "C");
    // B was entered by the first fade and left by the second, so it exits once although it was
    // never fully faded in.
    EXPECT_EQ(CountOf(j, "B.exit"), 1u);
    EXPECT_NEAR(SpinePitch(*anim), -80, 0.5f);
}

TEST(Animator, OwnerHearsOnAnimatorMoveEveryUpdateWhateverTheRootMotionSwitch)
{
    struct Case
    {
        bool owner;
        bool ownerEnabled;
        bool applyRootMotion;
        bool animatorMoves;
    };
    // An enabled owner takes the motion over even with the switch on. A disabled one does not
    // count, and the animator then moves the object itself if the switch allows it.
    for (const Case c : {Case{true, true, true, false}, Case{true, true, false, false}, Case{false, true, true, true},
                         Case{false, true, false, false}, Case{true, false, true, true}})
    {
        World w;
        auto j = NewJournal();
        auto clip = Clip("walk");
        clip->RootVelocity({0, 0, 1});
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->AddLayer("Base").AddState("Walk", clip);
        Animator* anim = nullptr;
        Owner* owner = nullptr;
        w.LoadScene("S", [&] {
            anim = &MakeCharacter(ctrl);
            anim->SetApplyRootMotion(c.applyRootMotion);
            if (c.owner)
            {
                // This owner takes the motion without applying it, so any travel measured below
                // was made by the animator.
                owner = &anim->gameObject().AddComponent<Owner>(j);
                owner->SetEnabled(c.ownerEnabled);
            }
        });
        w.RunFrames(10);
        if (owner)
        {
            EXPECT_EQ(owner->moves, c.ownerEnabled ? 10 : 0);
        }
        // Ten updates of 0.02 s at 1 m/s come to 0.2 m.
        EXPECT_NEAR(anim->transform().Position().z, c.animatorMoves ? 0.2f : 0.0f, 1e-4f)
            << "owner " << c.owner << " enabled " << c.ownerEnabled << " apply " << c.applyRootMotion;
        EXPECT_NEAR(anim->DeltaPosition().z, 0.02f, 1e-5f) << "the delta is there either way";
    }
}

TEST(Animator, RootMotionGoesToTheHandlersTheObjectHasAtEachUpdate)
{
    // Five updates with the object as it starts, a change, five more. Root motion 0.02 m an update.
    struct Case
    {
        const char* what;
        bool handlerAtStart;
        // Gets a null `first` when the case starts without a handler.
        std::function<void(GameObject&, Owner* first, const Journal& added)> change;
        size_t firstMoves, addedMoves;
        float travelled; // by the animator itself
    };
    const auto add = [](GameObject& g, Owner*, const Journal& added) { g.AddComponent<Owner>(added); };
    // The distance is 0.02 m for each update in which no handler was present. Five such updates
    // give 0.1 m. A handler destroyed at the frame's end still hears the sixth update, which
    // leaves four for the animator, or 0.08 m.
    const Case cases[] = {
        {"a handler added", false, add, 0, 5, 0.1f},
        {"a second handler added", true, add, 10, 5, 0},
        {"the handler destroyed at once", true, [](GameObject&, Owner* first, auto&) { DestroyImmediate(first); }, 5,
         0, 0.1f},
        {"the handler destroyed at the frame's end", true, [](GameObject&, Owner* first, auto&) { Destroy(first); }, 6,
         0, 0.08f},
        {"the handler disabled", true, [](GameObject&, Owner* first, auto&) { first->SetEnabled(false); }, 5, 0,
         0.1f},
        {"the handler disabled, the list changed and the handler enabled again", true,
         [](GameObject& g, Owner* first, const Journal& added) {
             // Changing the component list while the handler is off makes a handler list
             // remembered from before go stale; enabling it again must still bring it back.
             first->SetEnabled(false);
             g.AddComponent<Owner>(added, false); // takes no root motion
             first->SetEnabled(true);
         },
         10, 0, 0},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        World w;
        auto clip = Clip("walk");
        clip->RootVelocity({0, 0, 1});
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->AddLayer("Base").AddState("Walk", clip);
        Animator* anim = nullptr;
        Owner* first = nullptr;
        // Created outside the objects, so what a destroyed handler heard can still be counted.
        const Journal firstHeard = NewJournal(), addedHeard = NewJournal();
        w.LoadScene("S", [&] {
            anim = &MakeCharacter(ctrl);
            anim->SetApplyRootMotion(true);
            if (k.handlerAtStart) first = &anim->gameObject().AddComponent<Owner>(firstHeard);
        });
        w.RunFrames(5);
        k.change(anim->gameObject(), first, addedHeard);
        w.RunFrames(5);
        // This and the next count are kept apart so that a call to the wrong handler cannot make
        // up for a missing one.
        EXPECT_EQ(CountOf(firstHeard, "OnAnimatorMove"), k.firstMoves);
        EXPECT_EQ(CountOf(addedHeard, "OnAnimatorMove"), k.addedMoves);
        EXPECT_NEAR(anim->transform().Position().z, k.travelled, 1e-4f);
    }
}

TEST(Animator, RootMotionFollowsTheUpdateMode)
{
    struct Case
    {
        AnimatorUpdateMode mode;
        float timeScale;
        float fixedStep;
        float distance;     // over one second of real time
        int updatesPerFrame;
    };
    // One real second at 2 m/s gives 2 m, or 1 m when the mode follows a time scale of 0.5. With
    // physics the updates per frame are scaled frame time over fixed step: 0.02 / 0.01 = 2, and
    // 0.01 / 0.01 = 1 at half speed.
    const Case cases[] = {
        {AnimatorUpdateMode::Normal, 1, 0.02f, 2, 1},
        {AnimatorUpdateMode::AnimatePhysics, 1, 0.01f, 2, 2},
        {AnimatorUpdateMode::Normal, 0.5f, 0.02f, 1, 1},
        {AnimatorUpdateMode::UnscaledTime, 0.5f, 0.02f, 2, 1},
        {AnimatorUpdateMode::AnimatePhysics, 0.5f, 0.01f, 1, 1},
    };
    for (const Case& c : cases)
    {
        World w;
        auto j = NewJournal();
        // 2 m/s forward and 90 degrees/s of turn, over a short loop so wraps are crossed.
        auto clip = Clip("walk", 0.3f);
        clip->RootVelocity({0, 0, 2}, 90);
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->AddLayer("Base").AddState("Walk", clip);
        Animator* anim = nullptr;
        Owner* owner = nullptr;
        w.LoadScene("S", [&] {
            anim = &MakeCharacter(ctrl);
            anim->SetUpdateMode(c.mode);
            owner = &anim->gameObject().AddComponent<Owner>(j);
            // The owner has to turn the character itself, since a handler replaces the animator's
            // own movement.
            owner->applies = true;
            owner->logMoves = false;
        });
        Time::SetTimeScale(c.timeScale);
        Time::SetFixedDeltaTime(c.fixedStep);
        // Runs one frame under the new time settings before the baseline is taken, so the start-up
        // is not part of the measurement.
        w.RunFrames(1);
        const int before = owner->moves;
        const float travelledBefore = owner->travelled;
        const float startYaw = anim->transform().EulerAngles().y;
        w.RunFrames(50);
        const auto mode = static_cast<int>(c.mode);
        EXPECT_EQ(owner->moves - before, 50 * c.updatesPerFrame) << mode;
        // Sums the length of each step, because the path curves with the turn and the straight
        // distance would be shorter.
        EXPECT_NEAR(owner->travelled - travelledBefore, c.distance, 1e-3f) << mode;
        // At 90 degrees/s and 2 m/s each metre goes with 45 degrees: 2 m turn the character by 90,
        // 1 m by 45. DeltaAngle keeps the difference right when the yaw wraps.
        EXPECT_NEAR(math::DeltaAngle(startYaw, anim->transform().EulerAngles().y), 45 * c.distance, 0.1f) << mode;
    }
}

TEST(Animator, RootMotionIsInTheCharactersFrame)
{
    World w;
    auto clip = Clip("walk");
    clip->RootVelocity({0, 0, 1});
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddLayer("Base").AddState("Walk", clip);
    Animator* anim = nullptr;
    w.LoadScene("S", [&] {
        anim = &MakeCharacter(ctrl);
        // A quarter turn about Y points the character's forward axis along world X, so the clip's
        // Z motion must come out there.
        anim->transform().SetRotation(math::Euler(0, 90, 0));
        anim->SetApplyRootMotion(true);
    });
    w.RunFrames(50);
    // Fifty updates of 0.02 s at 1 m/s make 1 m.
    EXPECT_NEAR(anim->transform().Position().x, 1, 1e-3f);
    EXPECT_NEAR(anim->transform().Position().z, 0, 1e-3f);
    EXPECT_NEAR(anim->Velocity().x, 1, 1e-3f);
}

TEST(Animator, EventsFireOncePerPassEvenWithLargeSteps)
{
    struct Case
    {
        bool loop;
        float speed;
        int frames;
        size_t starts, mids;
    };
    // Seconds per update are speed times 0.02: speed 50 moves exactly one clip length, speed 200
    // four of them. However many cycles an update skips, an event is called at most once in it.
    const Case cases[] = {
        {true, 1, 110, 3, 2},    // 2.2 s: starts at 0, 1, 2; mids at 0.5, 1.5
        {true, 50, 10, 10, 10},  // a whole cycle per update
        {true, 200, 10, 10, 10}, // four cycles per update: still one call each
        {false, 200, 10, 1, 1},  // a clip that does not loop passes each event once
    };
    for (const Case& c : cases)
    {
        World w;
        auto j = NewJournal();
        auto clip = Clip("clip", 1, c.loop);
        clip->AddEvent(0, "Ev", "start").AddEvent(0.5f, "Ev", "mid");
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->AddLayer("Base").AddState("S", clip);
        w.LoadScene("S", [&] {
            Animator& a = MakeCharacter(ctrl);
            a.SetSpeed(c.speed);
            // Movement entries are switched off because the journal is read for events alone.
            a.gameObject().AddComponent<Owner>(j).logMoves = false;
        });
        w.RunFrames(c.frames);
        EXPECT_EQ(CountOf(j, "event:start"), c.starts) << "loop " << c.loop << " speed " << c.speed;
        EXPECT_EQ(CountOf(j, "event:mid"), c.mids) << "loop " << c.loop << " speed " << c.speed;
    }
}

TEST(Animator, DampedFloatEasesTowardItsTarget)
{
    World w;
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Forward");
    c->AddLayer("Base").AddState("Idle");
    Animator* anim = nullptr;
    w.LoadScene("S", [&] { anim = &MakeCharacter(c); });
    float last = 0;
    for (int i = 0; i < 50; ++i)
    {
        // The damping time is 0.1 s, and the caller passes the time step. The easing happens
        // inside this call, so the loop needs no frames.
        anim->SetFloat("Forward", 1, 0.1f, 0.02f);
        const float v = anim->GetFloat("Forward");
        if (i == 0)
        {
            EXPECT_LT(v, 0.5f) << "the first step only starts the ease";
        }
        EXPECT_GE(v, last);
        EXPECT_LE(v, 1.0f + 1e-4f) << "no overshoot";
        // The tenth step, 0.2 s in. A value already at its target would mean the damping time was
        // ignored.
        if (i == 9)
        {
            EXPECT_LT(v, 0.95f) << "still easing after 0.2 s";
        }
        last = v;
    }
    // Fifty steps are 1 s, ten times the damping time.
    EXPECT_GT(last, 0.99f);
    anim->SetFloat("Forward", -1);
    EXPECT_EQ(anim->GetFloat("Forward"), -1) << "an undamped set is immediate";
}

TEST(Animator, ControllerTransitionsFollowConditionsTriggersAndExitTime)
{
    World w;
    auto j = NewJournal();
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Speed");
    c->AddTrigger("Hit");
    c->AddBool("Dead");
    auto& l = c->AddLayer("Base");
    // Idle and Walk lead to each other on opposite sides of 0.1, and the zero durations let a
    // change finish within one update.
    l.AddState("Idle", Clip("idle")).AddTransition("Walk").When("Speed", AnimatorConditionMode::Greater, 0.1f)
        .FixedDuration(0);
    l.AddState("Walk", Clip("walk")).AddTransition("Idle").When("Speed", AnimatorConditionMode::Less, 0.1f)
        .FixedDuration(0);
    auto& hit = l.AddState("Hit", Clip("hit", 0.2f, false));
    hit.AddBehaviour<RecordingBehaviour>(j, "Hit");
    // Has no condition but the exit time, so Hit leaves by itself after one pass of its 0.2 s
    // clip, about ten updates.
    hit.AddTransition("Idle").ExitTime(1).FixedDuration(0);
    l.AddState("Death", Clip("death", 1, false)).tag = "Dead";
    // Any-state transitions belong to the layer and not to a state, so a hit can interrupt both
    // Idle and Walk.
    l.AddAnyStateTransition("Hit").When("Hit").FixedDuration(0);
    l.AddAnyStateTransition("Death").When("Dead").FixedDuration(0);
    Animator* anim = nullptr;
    w.LoadScene("S", [&] { anim = &MakeCharacter(c); });
    const auto state = [&] { return anim->GetCurrentAnimatorStateInfo(0).name; };

    w.RunFrames(2);
    EXPECT_EQ(state(), "Idle");
    anim->SetFloat("Speed", 0.5f);
    w.RunFrames(1);
    EXPECT_EQ(state(), "Walk");

    // Walk's way back to Idle becomes possible in the same update as the hit, so the outcome shows
    // which kind of transition is tried first.
    anim->SetFloat("Speed", 0);
    anim->SetTrigger("Hit");
    w.RunFrames(1);
    EXPECT_EQ(state(), "Hit") << "any-state transitions come first";
    w.RunFrames(5);
    EXPECT_EQ(state(), "Hit") << "waits for its exit time";
    // Eleven updates since the check that found Hit, more than the ten its clip lasts.
    w.RunFrames(6);
    EXPECT_EQ(state(), "Idle");
    EXPECT_EQ(CountOf(j, "Hit.enter"), 1u) << "the trigger was used up";

    anim->SetBool("Dead", true);
    w.RunFrames(5);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsTag("Dead"));
    // Five updates in a 1 s clip reach about 0.1. If the bool, which still holds, started the
    // state again on every update, the time would stay near 0.02.
    EXPECT_GT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.05f) << "no restart while the bool holds";
}

TEST(Animator, LooseExitTimeOnALoopFiresEachCycle)
{
    World w;
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Go");
    auto& l = c->AddLayer("Base");
    // Both parts have to hold in the same update: Go is set and the loop passes the middle of its
    // clip.
    l.AddState("Loop", Clip("loop", 1)).AddTransition("Next").ExitTime(0.5f).When("Go").FixedDuration(0);
    l.AddState("Next", Clip("next"));
    Animator* anim = nullptr;
    w.LoadScene("S", [&] { anim = &MakeCharacter(c); });
    w.RunFor(0.7);
    anim->SetBool("Go", true);
    // Now at 1.3 s: the clip has wrapped at 1.0 but has not reached its middle again, so having Go
    // set is not enough.
    w.RunFor(0.6);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Loop") << "0.5 was passed before Go was set";
    // Ends at 1.6 s and so takes in the pass at 1.5.
    w.RunFor(0.3);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Next") << "taken at 1.5";
}

TEST(Animator, LayersOverrideOnlyTheirBonesAndStatesAreFoundByName)
{
    World w;
    LogCapture& log = w.Log();
    auto c = std::make_shared<AnimatorController>();
    auto& base = c->AddLayer("Base");
    base.AddState("Bow", SpinePose("bow", 30));
    auto& upper = c->AddLayer("Look", 0.5f);
    // The layer's default state has no clip, so the upper layer adds nothing until Look is asked
    // for.
    upper.AddState("Empty");
    auto look = Clip("look");
    look->Key(HumanBodyBones::Head, 0, Vector3(0, 60, 0));
    upper.AddState("Look", look);
    Animator* anim = nullptr;
    w.LoadScene("S", [&] { anim = &MakeCharacter(c); });

    // Without a layer argument the state is searched for on the layers, and the base layer plays
    // on undisturbed.
    anim->CrossFade("Look", 0); // only the second layer has it
    w.RunFrames(1);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(1).name, "Look");
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Bow");
    EXPECT_TRUE(anim->HasState(1, "Look"));
    EXPECT_FALSE(anim->HasState(0, "Look"));
    EXPECT_NEAR(SpinePitch(*anim), 30, 0.1f) << "the upper layer keys no spine";
    const auto headYaw = [&] { return anim->GetBoneTransform(HumanBodyBones::Head)->LocalEulerAngles().y; };
    // Weight 0.5 of a 60 degree turn gives 30.
    EXPECT_NEAR(headYaw(), 30, 0.1f);
    anim->SetLayerWeight(1, 1);
    w.RunFrames(1);
    EXPECT_NEAR(headYaw(), 60, 0.1f);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(0), 1);

    anim->Play("Nowhere");
    // Repeated on purpose: the same problem is logged once, so a call made every frame cannot
    // flood the log.
    anim->Play("Nowhere");
    // Bow exists on layer 0, but with a layer given the search does not move on to the others.
    anim->CrossFade("Bow", 0.1f, 1);
    EXPECT_EQ(log.Count("no state 'Nowhere'"), 1u);
    EXPECT_EQ(log.Count("no state 'Bow' on layer 1"), 1u);
}

TEST(Animator, UnknownParametersWarnOnceAndReadAsZero)
{
    World w;
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("OnGround", true);
    c->AddLayer("Base").AddState("Idle");
    Animator* anim = nullptr;
    w.LoadScene("S", [&] { anim = &MakeCharacter(c); });
    EXPECT_TRUE(anim->GetBool("OnGround")) << "defaults come from the controller";
    anim->SetFloat("Missing", 3);
    anim->SetFloat("Missing", 4);
    EXPECT_EQ(anim->GetFloat("Missing"), 0);
    // A set of the wrong type is dropped instead of converted, so the bool keeps its value.
    anim->SetFloat("OnGround", 1); // wrong type
    EXPECT_TRUE(anim->GetBool("OnGround"));
    // Two sets and a read together give one warning for this name.
    EXPECT_EQ(w.Log().Count("parameter 'Missing'"), 1u);
    EXPECT_EQ(w.Log().Count("parameter 'OnGround'"), 1u);
}

TEST(AnimatorController, LookAlikeParameterNamesAreFoundApart)
{
    // Names of a short, a middling and a long length that differ only in their second letter (the
    // same length and first, middle and last letters); enough of them to regrow the index.
    World w;
    AnimatorController c("lookalikes");
    // These differ from the stored names in length and not just in a letter: one shorter, one
    // empty, one longer.
    std::vector<std::string> names, missing{"Sped", "", "Speeds"};
    for (std::string base : {"Sxeed", "Fxrward_Speed", "Txrning_Rate_Of_Head"})
    {
        // `base` is a copy and is changed in place, and a copy of each variant goes into the list.
        // Three bases with 26 letters give 78 names, "Speed" among them.
        for (char m = 'a'; m <= 'z'; ++m) names.push_back(base.replace(1, 1, 1, m));
        // A digit in the varied place fits the pattern of the stored names without being one of
        // them.
        missing.push_back(base.replace(1, 1, 1, '1'));
    }
    for (const std::string& n : names) c.AddFloat(n);
    // A second parameter of the same name is refused with a warning. The size check below shows
    // that the list did not grow.
    c.AddFloat("Speed", 5); // already there
    EXPECT_EQ(w.Log().Count("already has a parameter 'Speed'"), 1u);
    ASSERT_EQ(c.Parameters().size(), names.size());
    // Indices follow the order of adding, also for names added before the index last grew.
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(c.ParameterIndex(names[i]), static_cast<int>(i)) << names[i];
    for (const std::string& n : missing) EXPECT_EQ(c.ParameterIndex(n), -1) << n;
}

TEST(Animator, ParameterNamesStayRightAfterTheyWereLookedUp)
{
    // Each case reads "Speed" and "Ready" once (so they are known by address), changes what
    // the names mean, and reads again through the same name buffers.
    struct Case
    {
        const char* what;
        std::function<void(Animator&, AnimatorController&)> change;
        float speed;
        bool ready;
    };
    // Made once for the whole table; a single case switches to it.
    const auto swapped = SpeedAndReady("swapped", true);
    const Case cases[] = {
        {"nothing changed", [](Animator&, AnimatorController&) {}, 2, false},
        {"a parameter added to the shared controller",
         [](Animator& a, AnimatorController& c) {
             // Added while the animator is already running, so the animator has to make room for
             // the new value without losing the ones it holds.
             c.AddInt("Combo", 3);
             EXPECT_EQ(a.GetInteger("Combo"), 3) << "a new parameter starts at its default";
             a.SetInteger("Combo", 5);
             EXPECT_EQ(a.GetInteger("Combo"), 5);
         },
         2, false},
        {"the controller swapped", [&](Animator& a, AnimatorController&) { a.SetController(swapped); }, 7, true},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        World w;
        auto c = SpeedAndReady("", false);
        Animator* anim = nullptr;
        w.LoadScene("S", [&] { anim = &MakeCharacter(c); });
        // Held in a string of its own, so that the same memory can later carry another name.
        std::string name = "Speed";
        anim->SetFloat(name, 2);
        EXPECT_EQ(anim->GetFloat(name), 2);
        EXPECT_FALSE(anim->GetBool("Ready"));
        k.change(*anim, *c);
        // After the swap this is the new controller's default of 7; the 2 set earlier is not
        // carried over.
        EXPECT_EQ(anim->GetFloat(name), k.speed);
        EXPECT_EQ(anim->GetBool("Ready"), k.ready);
        // The buffer that held "Speed" now holds another name of the same length.
        name.replace(0, name.size(), "Ready");
        // The address is the one "Speed" was looked up by, so a lookup that trusted the address
        // without comparing the text would return the wrong parameter here.
        EXPECT_EQ(anim->GetBool(name), k.ready);
        EXPECT_EQ(anim->GetFloat(name), 0) << "a bool read as a float is unknown";
        EXPECT_EQ(w.Log().Count("parameter 'Ready' does not exist or has another type"), 1u);
    }
}

TEST(Animator, ParameterIdsReachTheParameterOfTheirNameOnWhicheverControllerRuns)
{
    // Each case sets "Speed" to 2 by id, changes what runs, and reads both ids again.
    const int speed = Animator::StringToHash("Speed"), ready = Animator::StringToHash("Ready");
    const int missing = Animator::StringToHash("Missing");
    using Change = std::function<void(Animator&, const std::shared_ptr<AnimatorController>&)>;
    struct Case
    {
        const char* what;
        Change change;
        float speed;
        bool ready;
        const char* warning; // logged `warnings` times
        // Zero states that the text must not appear in the log at all.
        size_t warnings;
    };
    const auto swapped = SpeedAndReady("swapped", true);
    // Knows neither of the two names, so their ids lead nowhere while it runs.
    const auto without = std::make_shared<AnimatorController>("without");
    without->AddInt("Other");
    without->AddLayer("Base").AddState("Idle");
    const Case cases[] = {
        {"nothing changed", [](Animator&, const auto&) {}, 2, false, "does not exist", 0},
        {"the controller swapped", [&](Animator& a, const auto&) { a.SetController(swapped); }, 7, true,
         "does not exist", 0},
        {"swapped to a controller without them",
         [&](Animator& a, const auto&) {
             a.SetController(without);
             // The set and the read give one warning for this id. The read of `ready` after the
             // change adds the second, which makes the two expected in this case. The text shows a
             // number because this controller has no name for the id.
             a.SetFloat(speed, 3);
             EXPECT_EQ(a.GetFloat(speed), 0);
         },
         0, false, "parameter '#", 2},
        {"swapped away and back",
         [&](Animator& a, const auto& own) {
             a.SetController(without);
             EXPECT_EQ(a.GetFloat(speed), 0);
             // Setting a controller starts from its defaults, even one that ran before: Speed
             // reads 0 afterwards and not the 2 set at the beginning.
             a.SetController(own);
         },
         0, false, "parameter '#", 1},
        {"a parameter added to the shared controller",
         [](Animator& a, const auto& own) {
             own->AddInt("Combo", 3);
             const int combo = Animator::StringToHash("Combo");
             // The id must be found although the parameter was added after the animator started.
             EXPECT_EQ(a.GetInteger(combo), 3) << "a new parameter starts at its default";
             a.SetInteger(combo, 5);
             EXPECT_EQ(a.GetInteger("Combo"), 5);
         },
         2, false, "does not exist", 0},
        {"read with another type", [&](Animator& a, const auto&) { EXPECT_EQ(a.GetFloat(ready), 0); }, 2, false,
         "parameter 'Ready' does not exist or has another type", 1},
        {"an id no controller knows",
         [&](Animator& a, const auto&) {
             // The set has no effect and the read gives false; together they log one warning.
             a.SetBool(missing, true);
             EXPECT_FALSE(a.GetBool(missing));
         },
         2, false, "parameter '#", 1},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        World w;
        auto c = SpeedAndReady("", false);
        Animator* anim = nullptr;
        w.LoadScene("S", [&] { anim = &MakeCharacter(c); });
        anim->SetFloat(speed, 2);
        EXPECT_EQ(anim->GetFloat("Speed"), 2) << "ids and names reach the same parameter";
        k.change(*anim, c);
        EXPECT_EQ(anim->GetFloat(speed), k.speed);
        EXPECT_EQ(anim->GetBool(ready), k.ready);
        // Each case has its own world, so the count holds the warnings of this case alone.
        EXPECT_EQ(w.Log().Count(k.warning), k.warnings);
    }
}

TEST(Animator, AnimatorsOfOneControllerRunApartAndSeeItAsItIsWhenTheyStart)
{
    World w;
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Go");
    auto& layer = c->AddLayer("Base");
    // The trigger gates the way from Idle to Walk, so a trigger leaking to the other animator
    // would show as a change of its state.
    layer.AddState("Idle", Clip("idle")).AddTransition("Walk").When("Go").FixedDuration(0);
    layer.AddState("Walk", Clip("walk"));
    layer.AddState("Run", Clip("run"));
    Animator *first = nullptr, *second = nullptr, *third = nullptr;
    w.LoadScene("S", [&] {
        first = &MakeCharacter(c, "First");
        second = &MakeCharacter(c, "Second");
    });
    first->SetTrigger("Go");
    w.RunFrames(2);
    EXPECT_EQ(first->GetCurrentAnimatorStateInfo(0).name, "Walk");
    EXPECT_EQ(second->GetCurrentAnimatorStateInfo(0).name, "Idle") << "the other's trigger is not its own";

    // A transition added to the shared controller reaches an animator that starts afterwards.
    layer.States()[1].AddTransition("Run").When("Go").FixedDuration(0);
    // Made after the change, outside LoadScene, so this animator starts with the longer list of
    // transitions.
    third = &MakeCharacter(c, "Third");
    third->Play("Walk");
    // The same trigger serves both transitions. Play puts the animator in Walk, where Go now leads
    // on to Run.
    third->SetTrigger("Go");
    w.RunFrames(2);
    EXPECT_EQ(third->GetCurrentAnimatorStateInfo(0).name, "Run");
}

TEST(Animator, BonesComeFromTheAvatar)
{
    World w;
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base").AddState("Bow", SpinePose("bow", 30));
    auto avatar = std::make_shared<Avatar>();
    avatar->SetBoneName(HumanBodyBones::Hips, "Hips");
    // Maps by object name, so an avatar can give any object any role. Bones left out of it stay
    // unknown.
    avatar->SetBoneName(HumanBodyBones::Chest, "Spine"); // the test skeleton's spine plays the chest
    Animator* humanoid = nullptr;
    Animator* mapped = nullptr;
    Animator* plain = nullptr;
    w.LoadScene("S", [&] {
        humanoid = &MakeCharacter(c, "humanoid");
        mapped = &MakeCharacter(c, "mapped");
        mapped->SetAvatar(avatar);
        plain = &MakeCharacter(c, "plain");
        // A null avatar is allowed: the animator then has no bones and does not count as human.
        plain->SetAvatar(nullptr);
    });
    w.RunFrames(1);
    EXPECT_EQ(humanoid->GetBoneTransform(HumanBodyBones::Head)->gameObject().Name(), "Head");
    // Without an avatar of its own a character looks for objects named after the bones, and this
    // skeleton has no Chest.
    EXPECT_EQ(humanoid->GetBoneTransform(HumanBodyBones::Chest), nullptr) << "no such object";
    EXPECT_EQ(mapped->GetBoneTransform(HumanBodyBones::Chest)->gameObject().Name(), "Spine");
    // The object Head exists here too, but the custom avatar does not mention it.
    EXPECT_EQ(mapped->GetBoneTransform(HumanBodyBones::Head), nullptr);
    EXPECT_TRUE(humanoid->IsHuman());
    EXPECT_FALSE(plain->IsHuman());
    EXPECT_EQ(plain->GetBoneTransform(HumanBodyBones::Hips), nullptr);
    EXPECT_NEAR(SpinePitch(*humanoid), 30, 0.1f);
}

TEST(Animator, ABoneDestroyedAtRunTimeIsNoLongerPosed)
{
    // The head goes at once or at the frame's end; the rest of the skeleton keeps playing.
    for (const bool immediate : {true, false})
    {
        SCOPED_TRACE(immediate ? "at once" : "at the frame's end");
        World w;
        auto c = std::make_shared<AnimatorController>();
        c->AddLayer("Base").AddState("Bow", SpinePose("bow", 30));
        Animator* anim = nullptr;
        w.LoadScene("S", [&] { anim = &MakeCharacter(c); });
        // Runs first, so the animator has already found and posed its bones when the head
        // disappears.
        w.RunFrames(2);
        GameObject& head = anim->GetBoneTransform(HumanBodyBones::Head)->gameObject();
        if (immediate)
            DestroyImmediate(&head);
        else
            Destroy(&head);
        // With the delayed destroy the head goes at the end of the first frame, and the second
        // frame updates without it.
        w.RunFrames(2);
        // Must be null and not a stale pointer, since callers would go on to use it.
        EXPECT_EQ(anim->GetBoneTransform(HumanBodyBones::Head), nullptr);
        EXPECT_EQ(anim->GetBoneTransform(HumanBodyBones::Spine)->gameObject().Name(), "Spine");
        EXPECT_NEAR(SpinePitch(*anim), 30, 0.1f);
    }
}

TEST(Animator, DisabledAnimatorStopsAndResumes)
{
    World w;
    Animator* anim = nullptr;
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base").AddState("Idle", Clip("idle"));
    w.LoadScene("S", [&] { anim = &MakeCharacter(c); });
    w.RunFrames(10);
    anim->SetEnabled(false);
    w.RunFrames(10);
    // Ten updates of a 1 s clip give 0.2. The state info can still be read while the animator is
    // disabled.
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4f);
    anim->SetEnabled(true);
    w.RunFrames(10);
    // The pause is not made up for: the ten frames spent disabled would otherwise bring this to
    // 0.6.
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-4f);
}
