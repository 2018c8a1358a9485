/*
 * Checks the tween component that is set up through fields: fades on images and canvas groups,
 * moves of another object, restarts by id, and what happens when there is nothing to fade. Helpers
 * build one-second linear fades, so 50 frames of 0.02 s make a full fade and 25 make half of one.
 * A tween is started by autoplay, by a component call that reaches the tweens on its own object,
 * or by the manager, which reaches tweens on all objects with that id.
 */
#include "support/World.h"

#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;

namespace
{
// The linear ease is what lets the tests predict alpha from the frame count, at 0.02 per frame for
// a full fade.
TweenAnimation& AddFade(GameObject& g, std::string id, float end, bool autoPlay)
{
    auto& a = g.AddComponent<TweenAnimation>();
    a.id = std::move(id);
    a.animationType = TweenAnimation::AnimationType::Fade;
    a.endValueFloat = end;
    a.duration = 1;
    a.easeType = Ease::Linear;
    a.autoPlay = autoPlay;
    return a;
}

/// An object like the screen fader: a white image with a fade-in and a fade-out tween.
struct Fader
{
    GameObject* go = nullptr;
    Image* image = nullptr;
    TweenAnimation* fadeIn = nullptr;
    TweenAnimation* fadeOut = nullptr;
    void Build(const std::string& name)
    {
        go = &GameObject::Create(name);
        image = &go->AddComponent<Image>();
        // Alpha starts at 0 so that the fade-in has a distance to cover and its start value is
        // known.
        image->color.a = 0;
        fadeIn = &AddFade(*go, "FadeIn", 1, false);
        fadeOut = &AddFade(*go, "FadeOut", 0, false);
    }
};
} // namespace

TEST(TweenAnimation, IdleUntilRestartedByIdThenReplaysFromItsStartEachTime)
{
    World w;
    Fader f;
    int completions = 0;
    w.LoadScene("s", [&] {
        f.Build("Fader");
        f.fadeIn->onComplete.AddListener([&] { ++completions; });
    });
    // Neither fade autoplays, so alpha must still be 0 after these frames.
    w.RunFrames(10);
    EXPECT_FLOAT_EQ(f.image->color.a, 0);

    f.fadeIn->RestartById("FadeIn");
    w.RunFrames(25);
    EXPECT_NEAR(f.image->color.a, 0.5f, 1e-5);
    w.RunFrames(25);
    EXPECT_FLOAT_EQ(f.image->color.a, 1);
    EXPECT_EQ(completions, 1);

    // Called on the fade-in component but naming the other tween: the id picks the tween, and the
    // component only says which object to look on.
    f.fadeIn->RestartById("FadeOut");
    w.RunFrames(50);
    EXPECT_FLOAT_EQ(f.image->color.a, 0);

    // A completed component tween stays restartable: it goes back to the alpha it first started from.
    f.image->color.a = 0.7f;
    // The restart throws away the 0.7 set above and puts alpha back to 0 within the call, before a
    // frame has run.
    f.fadeIn->RestartById("FadeIn");
    EXPECT_FLOAT_EQ(f.image->color.a, 0);
    w.RunFrames(50);
    EXPECT_EQ(completions, 2);
}

TEST(TweenAnimation, InstanceCallsStayOnTheirObjectWhileTheManagerReachesEveryObject)
{
    World w;
    Fader a, b;
    w.LoadScene("s", [&] {
        a.Build("A");
        b.Build("B");
    });
    w.RunFrames(1);
    a.fadeIn->RestartById("FadeIn");
    w.RunFrames(50);
    EXPECT_FLOAT_EQ(a.image->color.a, 1);
    EXPECT_FLOAT_EQ(b.image->color.a, 0);

    // The count is 2 although A's fade-in has already finished: completed component tweens stay
    // alive and are still counted.
    EXPECT_EQ(TweenManager::Complete("FadeIn"), 2);
    EXPECT_FLOAT_EQ(b.image->color.a, 1);
    EXPECT_EQ(TweenManager::Restart("FadeOut"), 2);
    w.RunFrames(50);
    EXPECT_FLOAT_EQ(a.image->color.a, 0);
    EXPECT_FLOAT_EQ(b.image->color.a, 0);
}

TEST(TweenAnimation, AutoPlayCanvasGroupFadeOnRealTimeRunsWhilePaused)
{
    World w;
    CanvasGroup* group = nullptr;
    GameObject* panel = nullptr;
    w.LoadScene("s", [&] {
        panel = &GameObject::Create("Panel");
        group = &panel->AddComponent<CanvasGroup>();
        panel->AddComponent<Image>(); // the group is preferred over the graphic
        auto& fade = AddFade(*panel, "Show", 0, true);
        fade.ignoreTimeScale = true;
        // At 0.02 s a frame the delay takes 25 frames, which with the building frame makes the 26
        // run below at full alpha.
        fade.delay = 0.5f;
    });
    Time::SetTimeScale(0);
    // Built on its first frame; it plays from the next one.
    w.RunFrames(26);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // Half of the one-second fade, from 1 towards 0.
    w.RunFrames(25);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-5);
    w.RunFrames(25);
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST(TweenAnimation, MoveDrivesTheTargetAndDiesWithTheComponent)
{
    World w;
    GameObject* mover = nullptr;
    TweenAnimation* anim = nullptr;
    w.LoadScene("s", [&] {
        mover = &GameObject::Create("Mover");
        auto& host = GameObject::Create("Host");
        anim = &host.AddComponent<TweenAnimation>();
        anim->id = "Slide";
        anim->target = mover;
        // The tween sits on Host but moves Mover, so destroying the component leaves the moved
        // object in place to be measured.
        anim->endValueV3 = {0, 4, 0};
        anim->duration = 0.4f;
        anim->easeType = Ease::Linear;
        anim->loops = -1;
        anim->loopType = LoopType::Yoyo;
    });
    // One frame builds the tween and 10 of its 20 frames play, which gives half of 4.
    w.RunFrames(11);
    EXPECT_NEAR(mover->transform().Position().y, 2, 1e-4);
    // Ten frames finish the way up and ten come back down, so y is 2 again.
    w.RunFrames(20);
    EXPECT_NEAR(mover->transform().Position().y, 2, 1e-4); // on its way back
    Destroy(anim);
    // Destroy takes effect with this frame, so y is read only after it.
    w.RunFrames(1);
    const float y = mover->transform().Position().y;
    w.RunFrames(5);
    EXPECT_FLOAT_EQ(mover->transform().Position().y, y);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST(TweenAnimation, FadeWithNothingToFadeIsReported)
{
    World w;
    TweenAnimation* a = nullptr;
    w.LoadScene("s", [&] { a = &AddFade(GameObject::Create("Empty"), "Oops", 1, true); });
    w.RunFrames(1);
    EXPECT_TRUE(w.Log().Contains(LogLevel::Warning, "Tween 'Oops' on Empty: Empty has nothing to fade"));
    a->Restart(); // harmless
    // With no image or canvas group on the object no tween was built, and Restart does not create
    // one.
    EXPECT_FALSE(a->GetTween().IsActive());
}
