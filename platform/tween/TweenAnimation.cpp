/*
 * Turns a component's configured values into one tween and forwards control calls to it. Start and
 * each control call go through Ensure, which builds the tween on first use, so whichever comes
 * first creates it. The tween is kept after completing, and its completion is passed on to the
 * component's onComplete signal. The by-id calls reach the matching components on the same object.
 */
#include "platform/tween/TweenAnimation.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace platform
{
// A new tween plays from the moment it is built, so with autoPlay off Rewind is used to stop it.
// It has not started yet, so the object's values are not touched.
void TweenAnimation::Start()
{
    // Restarted or completed by id before its first frame: the tween exists already.
    if (!m_built && Ensure() && !autoPlay) m_tween.Rewind();
}

// The tween is linked to the driven object, which may outlive this component, and the manager
// keeps it running until it is killed.
void TweenAnimation::OnDestroy() { m_tween.Kill(); }

bool TweenAnimation::Ensure()
{
    if (m_built) return m_tween.IsActive();
    // Set before building, so a failed build warns once and is not tried again. Values changed
    // after this point do not reach the tween.
    m_built = true;
    GameObject& go = target ? *target : gameObject();
    Transform& t = go.transform();
    switch (animationType)
    {
    case AnimationType::Move:
        m_tween = Tween::Move(t, endValueV3, duration);
        break;
    case AnimationType::LocalMove:
        m_tween = Tween::LocalMove(t, endValueV3, duration);
        break;
    case AnimationType::Scale:
        m_tween = Tween::Scale(t, endValueV3, duration);
        break;
    case AnimationType::Fade:
        if (auto* group = go.GetComponent<CanvasGroup>())
            m_tween = Tween::Fade(*group, endValueFloat, duration);
        else if (auto* graphic = go.GetComponent<Graphic>())
            m_tween = Tween::Fade(*graphic, endValueFloat, duration);
        break;
    case AnimationType::Color:
        if (auto* graphic = go.GetComponent<Graphic>()) m_tween = Tween::ColorTo(*graphic, endValueColor, duration);
        break;
    }
    // Only Fade and Color can leave the handle empty, when the component they need is missing.
    if (!m_tween.IsActive())
    {
        Log::Warning("Tween '" + id + "' on " + gameObject().Name() + ": " + go.Name() + " has nothing to " +
                     (animationType == AnimationType::Color ? "colour" : "fade"));
        return false;
    }
    // Auto-kill is off because a killed tween would ignore later restarts.
    m_tween.SetId(id).SetDelay(delay).SetLoops(loops, loopType).SetUnscaled(ignoreTimeScale).SetAutoKill(false);
    if (easeCurve)
        m_tween.SetEase(easeCurve);
    else
        m_tween.SetEase(easeType);
    // The callback checks a Ref because the tween does not own the component. The signal is looked
    // up on completion, so handlers added after the build are called too.
    Ref<TweenAnimation> self(this);
    m_tween.OnComplete([self] {
        if (self) self->onComplete.Invoke();
    });
    return true;
}

void TweenAnimation::Play()
{
    if (Ensure()) m_tween.Play();
}
// Called before the first frame, this builds the tween paused, and Start then leaves it alone even
// with autoPlay on.
void TweenAnimation::Pause()
{
    if (Ensure()) m_tween.Pause();
}
void TweenAnimation::Restart()
{
    if (Ensure()) m_tween.Restart();
}
void TweenAnimation::Rewind()
{
    if (Ensure()) m_tween.Rewind();
}
void TweenAnimation::Complete()
{
    if (Ensure()) m_tween.Complete();
}

// Takes a member function and calls it on each match, this component included. An id without a
// match does nothing.
template <class Fn>
void TweenAnimation::ForId(std::string_view tweenId, Fn fn)
{
    for (TweenAnimation* a : gameObject().GetComponents<TweenAnimation>())
        if (a->id == tweenId) (a->*fn)();
}

// Does not replay a completed tween; RestartById does.
void TweenAnimation::PlayById(std::string_view tweenId) { ForId(tweenId, &TweenAnimation::Play); }
void TweenAnimation::RestartById(std::string_view tweenId) { ForId(tweenId, &TweenAnimation::Restart); }
void TweenAnimation::RewindById(std::string_view tweenId) { ForId(tweenId, &TweenAnimation::Rewind); }
void TweenAnimation::CompleteById(std::string_view tweenId) { ForId(tweenId, &TweenAnimation::Complete); }
} // namespace platform
