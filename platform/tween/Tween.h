#pragma once
// Tweens: a value driven from where it is to an end value over time, with easing, delay, loops
// and a completion callback. Tweens advance after LateUpdate, in game time unless told otherwise.
#include "platform/runtime/Math.h"
#include "platform/runtime/Object.h"
#include "platform/tween/Ease.h"

#include <functional>
#include <memory>
#include <string>

namespace platform
{
class CanvasGroup;
class Graphic;
class Transform;

enum class LoopType : uint8_t
{
    /// Each cycle starts over from the start value.
    Restart,
    /// Every other cycle runs backwards.
    Yoyo
};

namespace detail
{
struct TweenState
{
    // What it drives: reads the start value when the tween first starts, applies an eased fraction.
    std::function<void()> capture;
    std::function<void(float)> apply;
    // Settings.
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    EaseCurve curve;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool autoKill = true;
    std::string id;
    Ref<Object> target;
    bool linked = false;
    std::function<void()> onComplete;
    // Progress.
    float delayElapsed = 0;
    float position = 0;
    bool playing = true;
    bool started = false;
    bool complete = false;
    bool killed = false;
    unsigned long long heldFrame = 0;

    /// Advances by `dt` seconds of its clock.
    void Advance(float dt);
    void Complete();
    void Kill() { killed = true; }
    void Restart();
    void Rewind();
    bool Alive() const { return !killed && (!linked || static_cast<bool>(target)); }

private:
    void Start();
    void ApplyAt(float pos);
    float Total() const;
    void Finish();
};

inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
inline Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline Color LerpUnclamped(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace detail

/// Handle to a tween. Copies refer to the same tween; an empty or killed handle ignores calls.
/// A tween is killed when it completes (unless auto-kill is off), when Kill is called, or when the
/// object it is linked to is destroyed: link every tween whose setter touches an object.
class Tween
{
public:
    Tween() = default;

    // --- Making tweens (they start playing at once) ---
    /// Drives `set` from `get()`'s value when the tween starts to `end` over `duration` seconds.
    template <class T, class Get, class Set>
    static Tween To(Get get, Set set, T end, float duration)
    {
        auto start = std::make_shared<T>();
        auto state = std::make_shared<detail::TweenState>();
        state->capture = [get, start] { *start = get(); };
        state->apply = [set, start, end](float f) { set(detail::LerpUnclamped(*start, end, f)); };
        state->duration = duration;
        return Tween(std::move(state));
    }
    /// Linked to the transform.
    static Tween Move(Transform& t, const Vector3& end, float duration);
    static Tween LocalMove(Transform& t, const Vector3& end, float duration);
    static Tween Scale(Transform& t, const Vector3& end, float duration);
    /// A canvas group's alpha; linked to the group.
    static Tween Fade(CanvasGroup& group, float end, float duration);
    /// A graphic's colour alpha; linked to the graphic.
    static Tween Fade(Graphic& graphic, float end, float duration);
    static Tween ColorTo(Graphic& graphic, const Color& end, float duration);
    /// Calls `fn` after `delay` seconds (a tween with nothing to drive).
    static Tween DelayedCall(float delay, std::function<void()> fn);

    // --- Settings, chained ---
    /// Default OutQuad.
    Tween& SetEase(Ease ease);
    /// A custom curve from progress to fraction.
    Tween& SetEase(EaseCurve curve);
    /// Seconds before the first cycle starts. [Units: s] [Limit: >= 0]
    Tween& SetDelay(float seconds);
    /// Cycles to play; -1 plays for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Runs on real (unscaled) time, so it plays at time scale 0 too.
    Tween& SetUnscaled(bool unscaled = true);
    Tween& SetId(std::string id);
    /// Kills the tween when `target` is destroyed.
    Tween& SetLink(Object& target);
    /// Off: a completed tween stays, to be restarted or rewound.
    Tween& SetAutoKill(bool autoKill);
    /// Replaces the completion callback.
    Tween& OnComplete(std::function<void()> fn);

    // --- Control ---
    void Play();
    void Pause();
    /// Back to the start values and playing again from the beginning (delay included).
    void Restart();
    /// Back to the start values, paused.
    void Rewind();
    /// Jumps to the end values and calls the completion callback. Endless loops do nothing.
    void Complete();
    /// Stops for good; with `complete`, jumps to the end first.
    void Kill(bool complete = false);

    // --- State ---
    /// Not killed (and its link alive).
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    /// Seconds played after the delay, all cycles together. [Units: s]
    float Elapsed() const;
    float Duration() const;
    const std::string& Id() const;

    explicit Tween(std::shared_ptr<detail::TweenState> state);

private:
    std::shared_ptr<detail::TweenState> m_state;
};
} // namespace platform
