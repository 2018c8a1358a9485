/*
 * Runs tweens through a shared TweenState that Tween handles merely point to. Building a Tween
 * from a state registers it with TweenManager, which calls Advance once a frame: it uses up the
 * delay, captures the start value, applies the eased position and finishes at the total length.
 * Settings are read while the tween runs, so chained setters take effect after the tween is
 * already registered. Killing only sets a flag; the manager drops the state later.
 */
#include "platform/tween/Tween.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace platform
{
namespace detail
{
namespace
{
// Frame times add up in floating point: fifty 0.02 s frames must finish a 1 s tween, not fall short.
constexpr float kSlack = 1e-5f;
} // namespace

// Infinity for endless loops means the end test in Advance never succeeds.
float TweenState::Total() const { return loops < 0 ? INFINITY : duration * static_cast<float>(loops); }

// Captures the start value once in the tween's life. Restart and Rewind leave started set, so they
// return to that first value rather than reading a new one.
void TweenState::Start()
{
    if (started) return;
    started = true;
    if (capture) capture();
}

void TweenState::ApplyAt(float pos)
{
    if (!apply) return;
    int cycle = 0;
    float local = 1;
    // At the total length the last cycle is used at its end; the division would give the start of
    // a cycle that does not exist. With duration 2, position 2.5 is cycle 1 at 0.25.
    if (duration > 0 && pos < Total())
    {
        cycle = static_cast<int>(std::floor(pos / duration));
        local = (pos - static_cast<float>(cycle) * duration) / duration;
    }
    else
        cycle = std::max(loops, 1) - 1;
    // Odd cycles are mirrored before easing, so 0.25 becomes 0.75. A yoyo with two loops therefore
    // ends on its start value.
    if (loopType == LoopType::Yoyo && cycle % 2 == 1) local = 1 - local;
    apply(curve ? curve(local) : easing::Evaluate(ease, local));
}

void TweenState::Finish()
{
    // The flags are set before the callback, so a callback can restart a tween whose auto-kill is
    // off, while an auto-killed one ignores it.
    complete = true;
    playing = false;
    if (autoKill) killed = true;
    if (!onComplete) return;
    // A standard exception is logged here, so it does not stop the manager's pass over the other
    // tweens.
    try
    {
        onComplete();
    }
    catch (const std::exception& e)
    {
        Log::Error("Tween '" + id + "' completion callback failed: " + e.what());
    }
}

void TweenState::Advance(float dt)
{
    if (!playing || complete || !Alive()) return;
    if (delayElapsed < delay)
    {
        delayElapsed += dt;
        if (delayElapsed + kSlack < delay) return;
        // Time beyond the delay goes to the first cycle: with delay 0.5, reaching 0.52 passes on
        // 0.02. The max removes a tiny negative rest that the slack lets through.
        dt = std::max(0.0f, delayElapsed - delay);
        delayElapsed = delay;
    }
    Start();
    position += dt;
    if (position + kSlack >= Total())
    {
        position = Total();
        ApplyAt(position);
        Finish();
    }
    else
        ApplyAt(position);
}

// Also works on a paused or still delayed tween; Start comes first because applying needs a
// captured start value.
void TweenState::Complete()
{
    if (!Alive() || complete || loops < 0) return;
    Start();
    delayElapsed = delay;
    position = Total();
    ApplyAt(position);
    Finish();
}

void TweenState::Rewind()
{
    if (!Alive()) return;
    // Before the first start nothing was captured, so there is no value to put back.
    if (started) ApplyAt(0);
    position = 0;
    delayElapsed = 0;
    complete = false;
    playing = false;
}

void TweenState::Restart()
{
    if (!Alive()) return;
    // Rewind must come first, because it clears playing.
    Rewind();
    playing = true;
    // Time already moved on this frame before the restart: the first advance is next frame's.
    heldFrame = Time::FrameCount();
}
} // namespace detail

// Needs a non-null state, which the manager writes to. The manager shares ownership, so dropping
// the handle does not stop the tween.
Tween::Tween(std::shared_ptr<detail::TweenState> state) : m_state(std::move(state))
{
    TweenManager::Get().Add(m_state);
}

// The lambdas hold a Ref, and the link stops the tween once the transform is destroyed, before
// either lambda would use it again.
Tween Tween::Move(Transform& t, const Vector3& end, float duration)
{
    Ref<Transform> ref(t);
    return To([ref] { return ref->Position(); }, [ref](const Vector3& v) { ref->SetPosition(v); }, end, duration)
        .SetLink(t);
}

Tween Tween::LocalMove(Transform& t, const Vector3& end, float duration)
{
    Ref<Transform> ref(t);
    return To([ref] { return ref->LocalPosition(); }, [ref](const Vector3& v) { ref->SetLocalPosition(v); }, end,
              duration)
        .SetLink(t);
}

Tween Tween::Scale(Transform& t, const Vector3& end, float duration)
{
    Ref<Transform> ref(t);
    return To([ref] { return ref->LocalScale(); }, [ref](const Vector3& v) { ref->SetLocalScale(v); }, end, duration)
        .SetLink(t);
}

Tween Tween::Fade(CanvasGroup& group, float end, float duration)
{
    Ref<CanvasGroup> ref(group);
    // Easing may overshoot the end value, so alpha is clamped to its range.
    return To([ref] { return ref->alpha; }, [ref](float a) { ref->alpha = std::clamp(a, 0.0f, 1.0f); }, end, duration)
        .SetLink(group);
}

Tween Tween::Fade(Graphic& graphic, float end, float duration)
{
    Ref<Graphic> ref(graphic);
    return To([ref] { return ref->color.a; }, [ref](float a) { ref->color.a = std::clamp(a, 0.0f, 1.0f); }, end,
              duration)
        .SetLink(graphic);
}

Tween Tween::ColorTo(Graphic& graphic, const Color& end, float duration)
{
    Ref<Graphic> ref(graphic);
    return To([ref] { return ref->color; }, [ref](const Color& c) { ref->color = c; }, end, duration).SetLink(graphic);
}

// Duration stays 0, so the tween completes on the advance that uses up the delay. Even with delay
// 0, fn runs in a later frame, not inside this call.
Tween Tween::DelayedCall(float delay, std::function<void()> fn)
{
    auto state = std::make_shared<detail::TweenState>();
    state->delay = std::max(0.0f, delay);
    state->onComplete = std::move(fn);
    return Tween(std::move(state));
}

Tween& Tween::SetEase(Ease ease)
{
    if (m_state)
    {
        m_state->ease = ease;
        // A custom curve takes precedence in ApplyAt, so it must be cleared for the enum to count.
        m_state->curve = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(EaseCurve curve)
{
    if (m_state) m_state->curve = std::move(curve);
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    if (m_state) m_state->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type)
{
    if (m_state)
    {
        // Zero becomes one cycle, and any negative count becomes endless.
        m_state->loops = loops < 0 ? -1 : std::max(loops, 1);
        m_state->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled)
{
    if (m_state) m_state->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetId(std::string id)
{
    if (m_state) m_state->id = std::move(id);
    return *this;
}

Tween& Tween::SetLink(Object& target)
{
    if (m_state)
    {
        m_state->target = Ref<Object>(target);
        // The separate flag lets Alive tell a tween that was never linked from one whose target is
        // gone.
        m_state->linked = true;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill)
{
    if (m_state) m_state->autoKill = autoKill;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn)
{
    if (m_state) m_state->onComplete = std::move(fn);
    return *this;
}

// A completed tween stays stopped here; it needs Restart, or Rewind first.
void Tween::Play()
{
    if (m_state && m_state->Alive() && !m_state->complete) m_state->playing = true;
}

void Tween::Pause()
{
    if (m_state) m_state->playing = false;
}

void Tween::Restart()
{
    if (m_state) m_state->Restart();
}

void Tween::Rewind()
{
    if (m_state) m_state->Rewind();
}

void Tween::Complete()
{
    if (m_state) m_state->Complete();
}

void Tween::Kill(bool complete)
{
    if (!m_state) return;
    // Must come before the kill, since a killed state ignores Complete.
    if (complete) m_state->Complete();
    m_state->Kill();
}

bool Tween::IsActive() const { return m_state && m_state->Alive(); }
bool Tween::IsPlaying() const { return IsActive() && m_state->playing; }
bool Tween::IsComplete() const { return m_state && m_state->complete; }
float Tween::Elapsed() const { return m_state ? m_state->position : 0.0f; }
float Tween::Duration() const { return m_state ? m_state->duration : 0.0f; }

const std::string& Tween::Id() const
{
    // Gives an empty handle a string that outlives the call, as a reference is returned.
    static const std::string none;
    return m_state ? m_state->id : none;
}
} // namespace platform
